/*
 * Turns the exception currently being handled into one logged line. ReportHookFailure joins the
 * hook's name and place with the text from DescribeCurrentException, which rethrows the exception
 * to find out its type. No exception is passed in, so ReportHookFailure has to be called from
 * inside a catch handler.
 */
#include "engine/core/hook_guard.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "engine/content/object_path.hpp"
#include "engine/core/log.hpp"

namespace engine::detail {
namespace {

std::string Demangled(const char* name) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter; if it fails, the
    // raw name is returned.
    std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                         &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

std::string CurrentTypeName() {
#ifdef __EMSCRIPTEN__
    // emscripten's JavaScript exceptions keep the thrown type where C++ cannot ask for it.
    return "unknown type";
#else
    const std::type_info* type = abi::__cxa_current_exception_type();
    return type ? Demangled(type->name()) : std::string("unknown type");
#endif
}

std::string DescribeCurrentException() {
    try {
        // With no exception being handled, a bare throw would call std::terminate.
        throw;
    } catch (const std::exception& e) {
        return std::string(e.what()) + " (" + Demangled(typeid(e).name()) + ")";
    } catch (...) {
        return "an exception of type " + CurrentTypeName();
    }
}

}  // namespace

std::string HookSite(const GameObject& object) {
    return ObjectPath(object);
}

void ReportHookFailure(std::string_view hook, std::string_view where) noexcept {
    try {
        std::string text(hook);
        // With a place the text starts "Update of Player failed: "; with an empty one, "Update
        // failed: ".
        if (!where.empty()) {
            text += " of ";
            text += where;
        }
        text += " failed: ";
        text += DescribeCurrentException();
        Log::Error(text);
    } catch (...) {
        // Out of memory while reporting: the call is abandoned all the same.
    }
}

}  // namespace engine::detail
