#include <Python.h>

#include "simulation/scriptapimodule.h"

#include "graphs/simulationgraphiccurve.h"
#include "simulation/scriptapiruntime.h"
#include "simulation/scriptapiwrappers.h"

using namespace ScriptApiWrappers;

namespace {

PyMethodDef functions[] = {
    {"SimgridSimulationInterface_instance", interfaceInstance, METH_VARARGS, nullptr},
    {"delete_SimgridSimulationInterface", deleteInterface, METH_VARARGS, nullptr},
    {"SimgridSimulationInterface_setComponentMessage", interfaceSetComponentMessage,
     METH_VARARGS, nullptr},
    {"SimgridSimulationInterface_setComponentRedLevel", interfaceSetComponentRedLevel,
     METH_VARARGS, nullptr},
    {"SimgridSimulationInterface_incComponentRedLevel", interfaceIncComponentRedLevel,
     METH_VARARGS, nullptr},
    {"SimgridSimulationInterface_decComponentRedLevel", interfaceDecComponentRedLevel,
     METH_VARARGS, nullptr},
    {"SimgridSimulationInterface_scriptStdoutMsg", interfaceScriptStdoutMsg, METH_VARARGS, nullptr},
    {"SimgridSimulationInterface_scriptStderrMsg", interfaceScriptStderrMsg, METH_VARARGS, nullptr},
    {"SimgridSimulationInterface_createGraphic", interfaceCreateGraphic, METH_VARARGS, nullptr},
    {"SimgridSimulationInterface_swigregister", interfaceRegister, METH_VARARGS, nullptr},
    {"SimulationGraphicCurve_addPoint", curveAddPoint, METH_VARARGS, nullptr},
    {"SimulationGraphicCurve_removePoint", curveRemovePoint, METH_VARARGS, nullptr},
    {"SimulationGraphicCurve_setColor", curveSetColor, METH_VARARGS, nullptr},
    {"SimulationGraphicCurve_setStyle", curveSetStyle, METH_VARARGS, nullptr},
    {"SimulationGraphicCurve_setWidth", curveSetWidth, METH_VARARGS, nullptr},
    {"SimulationGraphicCurve_setText", curveSetText, METH_VARARGS, nullptr},
    {"SimulationGraphicCurve_text", curveText, METH_VARARGS, nullptr},
    {"delete_SimulationGraphicCurve", deleteCurve, METH_VARARGS, nullptr},
    {"SimulationGraphicCurve_swigregister", curveRegister, METH_VARARGS, nullptr},
    {"SimulationGraphic_setTitle", graphicSetTitle, METH_VARARGS, nullptr},
    {"SimulationGraphic_title", graphicTitle, METH_VARARGS, nullptr},
    {"SimulationGraphic_createCurve", graphicCreateCurve, METH_VARARGS, nullptr},
    {"SimulationGraphic_curveCount", graphicCurveCount, METH_VARARGS, nullptr},
    {"SimulationGraphic_curve", graphicCurve, METH_VARARGS, nullptr},
    {"SimulationGraphic_setXText", graphicSetXText, METH_VARARGS, nullptr},
    {"SimulationGraphic_xText", graphicXText, METH_VARARGS, nullptr},
    {"SimulationGraphic_setYText", graphicSetYText, METH_VARARGS, nullptr},
    {"SimulationGraphic_yText", graphicYText, METH_VARARGS, nullptr},
    {"SimulationGraphic_setMaxX", graphicSetMaxX, METH_VARARGS, nullptr},
    {"SimulationGraphic_maxX", graphicMaxX, METH_VARARGS, nullptr},
    {"SimulationGraphic_maxXSet", graphicMaxXSet, METH_VARARGS, nullptr},
    {"SimulationGraphic_setMaxY", graphicSetMaxY, METH_VARARGS, nullptr},
    {"SimulationGraphic_maxY", graphicMaxY, METH_VARARGS, nullptr},
    {"SimulationGraphic_maxYSet", graphicMaxYSet, METH_VARARGS, nullptr},
    {"SimulationGraphic_setMinX", graphicSetMinX, METH_VARARGS, nullptr},
    {"SimulationGraphic_minX", graphicMinX, METH_VARARGS, nullptr},
    {"SimulationGraphic_minXSet", graphicMinXSet, METH_VARARGS, nullptr},
    {"SimulationGraphic_setMinY", graphicSetMinY, METH_VARARGS, nullptr},
    {"SimulationGraphic_minY", graphicMinY, METH_VARARGS, nullptr},
    {"SimulationGraphic_minYSet", graphicMinYSet, METH_VARARGS, nullptr},
    {"SimulationGraphic_swigregister", graphicRegister, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

void freeModule(void *)
{
    ScriptApiRuntime::releaseProxyClasses();
}

PyModuleDef moduleDefinition = {
    PyModuleDef_HEAD_INIT,
    "_sg_script_api",
    nullptr,
    -1,
    functions,
    nullptr,
    nullptr,
    nullptr,
    freeModule,
};

struct LineStyleConstant
{
    const char *name;
    SimulationGraphicCurve::LineStyle value;
};

const LineStyleConstant lineStyles[] = {
    {"SimulationGraphicCurve__solid_line", SimulationGraphicCurve::_solid_line},
    {"SimulationGraphicCurve__dash_line", SimulationGraphicCurve::_dash_line},
    {"SimulationGraphicCurve__dot_line", SimulationGraphicCurve::_dot_line},
    {"SimulationGraphicCurve__dash_dot_line", SimulationGraphicCurve::_dash_dot_line},
    {"SimulationGraphicCurve__dash_dot_dot_line", SimulationGraphicCurve::_dash_dot_dot_line},
};

} // namespace

extern "C" PyObject *init_sg_script_api()
{
    if (!ScriptApiRuntime::ready())
        return nullptr;
    PyObject *module = PyModule_Create(&moduleDefinition);
    if (!module)
        return nullptr;
    for (const LineStyleConstant &constant : lineStyles) {
        if (PyModule_AddIntConstant(module, constant.name, constant.value) < 0) {
            Py_DECREF(module);
            return nullptr;
        }
    }
    return module;
}

PyObject *wrapScriptApiObject(SimgridSimulationInterface *object)
{
    return ScriptApiRuntime::wrap(object, ScriptApiRuntime::interfaceType);
}
