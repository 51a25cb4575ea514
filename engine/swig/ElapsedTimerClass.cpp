// ElapsedTimer: a stopwatch on the platform's high-resolution counter.

#include "Classes.h"
#include "NativeTypes.h"

#include "tarnwell/swig/Wrap.h"

namespace ondrel::script {
namespace {

using namespace tarnwell::swig;

// Describes the stopwatch to the script runtime. The method table maps each script name to a
// native member function, and the class record at the end ties it to the type slot, the
// constructor and the destructor. An all-null row ends each table and has to stay last, since no
// length is stored. The time readings are methods only, so a script calls GetTime() and finds no
// attribute of that kind.
const swig_lua_method ElapsedTimer_methods[] = {{"Start", Method<&ElapsedTimer::Start>},
                                                {"Stop", Method<&ElapsedTimer::Stop>},
                                                {"Reset", Method<&ElapsedTimer::Reset>},
                                                {"Advance", Method<&ElapsedTimer::Advance>},
                                                {"GetAbsoluteTime", Method<&ElapsedTimer::GetAbsoluteTime>},
                                                {"GetTime", Method<&ElapsedTimer::GetTime>},
                                                {"GetElapsedTime", Method<&ElapsedTimer::GetElapsedTime>},
                                                {"IsStopped", Method<&ElapsedTimer::IsStopped>},
                                                {nullptr, nullptr}};
const swig_lua_attribute ElapsedTimer_attributes[] = {{nullptr, nullptr, nullptr}};
swig_lua_class* ElapsedTimer_bases[] = {nullptr};
const char* ElapsedTimer_base_names[] = {nullptr};

}  // namespace

// Construction takes no arguments, and the null first base name makes this a class without
// parents.
swig_lua_class ElapsedTimer_class = {"ElapsedTimer",         &TypeSlot<ElapsedTimer>, Constructor<ElapsedTimer>,
                                     Destructor<ElapsedTimer>, ElapsedTimer_methods,  ElapsedTimer_attributes,
                                     ElapsedTimer_bases,     ElapsedTimer_base_names, nullptr};

}  // namespace ondrel::script
