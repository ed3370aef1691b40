// tarvello-run's executable: a small launcher that loads the program proper, the module
// libtarvello-run.so (Qt, the embedded interpreter and Tarvello's libraries), and runs it.
// A run's simulation child takes longer to start (its interpreter, SimGrid) than the program
// takes to be ready for it, and loading the program's libraries alone takes a good part of
// that: so the launcher starts the child first of all and hands it to the program, which
// gives it to its run (see EarlyChild). It links nothing but the C and C++ libraries.
#include <cstdio>
#include <dlfcn.h>
#include <limits.h>
#include <string>
#include <unistd.h>

#include "simulation/earlychild.h"

namespace {

std::string executableFolder()
{
    char path[PATH_MAX];
    const ssize_t size = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (size <= 0)
        return std::string();
    const std::string executable(path, size_t(size));
    return executable.substr(0, executable.rfind('/'));
}

bool exists(const std::string &path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

// Installed, the module and the Python side are found on their ways from bin/; in the build
// folder, they sit beside the launcher. An installed tree wins, as it does for the program; a
// file found in neither place is named by its installed path.
std::string installedOrBeside(const std::string &installed, const std::string &beside)
{
    return exists(installed) || !exists(beside) ? installed : beside;
}

// Whether the command line may run a template: a cheap look that errs towards yes. The
// program looks again with its own parser and lets a child go that no run will take.
bool mayRunTemplate(int argc, char **argv)
{
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        for (const char *other : {"--sweep", "--export-platform", "--summary", "--help", "--version"}) {
            if (argument.rfind(other, 0) == 0)
                return false;
        }
        if (argument == "-h" || argument == "-v" || argument == "-?")
            return false;
        if (argument == "--worker" || argument == "--run-task")
            return true;
        if (argument.empty() || argument[0] != '-')
            ++files;
    }
    return files >= 2;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string folder = executableFolder();
    EarlyChild child;
    const std::string childScript = installedOrBeside(folder + "/" TARVELLO_DATA_FROM_BIN "/python/gridsim_child.py",
                                                      folder + "/gridsim_child.py");
    if (!folder.empty() && exists(childScript) && mayRunTemplate(argc, argv))
        child = EarlyChild::start(childScript.substr(0, childScript.rfind('/')).c_str(), folder.c_str());

    // Global, so that the interpreter's extension modules find the interpreter's symbols.
    const std::string module = installedOrBeside(folder + "/" TARVELLO_MODULE_FROM_BIN "/libtarvello-run.so",
                                                 folder + "/libtarvello-run.so");
    void *program = ::dlopen(module.c_str(), RTLD_LAZY | RTLD_GLOBAL);
    using Main = int (*)(int, char **, EarlyChild *);
    const auto programMain = program ? reinterpret_cast<Main>(::dlsym(program, "tarvelloRunMain")) : nullptr;
    if (!programMain) {
        child.letGo();
        std::fprintf(stderr, "tarvello-run: cannot load the program %s: %s\n", module.c_str(), ::dlerror());
        return 1;
    }
    return programMain(argc, argv, &child);
}
