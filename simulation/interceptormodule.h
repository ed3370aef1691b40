#pragma once

struct _object;
typedef struct _object PyObject;

// Creates the compiled-in module "_sg_interceptor": one function per trace callback of
// MsgInterceptor, named like the callback, taking the capsule "MsgInterceptor" handed to the
// tools module's setInterceptor first and the callback's arguments after it. Each callback
// runs without the interpreter lock, since it may wait for the GUI thread.
extern "C" PyObject *init_sg_interceptor();
