#pragma once

struct _object;
typedef struct _object PyObject;

class SimgridSimulationInterface;

// Creates the compiled-in module "_sg_script_api" through which scripts reach the
// application (the script API object and the result graphs). Registered in the
// interpreter's table of built-in modules before the interpreter starts.
extern "C" PyObject *init_sg_script_api();

// A new reference to the script API object as scripts see it (an instance of the registered
// proxy class, else a bare pointer object); Python never owns the object. Needs the lock.
PyObject *wrapScriptApiObject(SimgridSimulationInterface *object);
