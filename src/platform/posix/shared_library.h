#pragma once
// A shared library opened when a feature is first used rather than at start, so a program that never speaks or
// records never loads the sound libraries (and the libraries they bring). It stays loaded for the life of the
// process: libraries such as glib are not made to be unloaded.
#include <dlfcn.h>

namespace tavorin {

class SharedLibrary {
public:
    // The library by its soname; not loaded when it is not installed.
    explicit SharedLibrary(const char* soname) : handle_(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}

    // Points `function` at the library's symbol; false when the library or the symbol is missing.
    template <typename Function>
    bool find(Function*& function, const char* symbol) const {
        function = handle_ == nullptr ? nullptr : reinterpret_cast<Function*>(::dlsym(handle_, symbol));
        return function != nullptr;
    }

private:
    void* handle_;
};

}  // namespace tavorin
