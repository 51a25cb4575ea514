// The core module as the application installs it: its globals are there in the root movie's state, and
// service modules are reached only through the preload table.

#include "ShellScriptFixture.h"

namespace shellscript {
namespace {

using ModuleOpeningTest = ShellScriptFixture;

TEST_F(ModuleOpeningTest, TheApplicationInstallsTheCoreModuleIntoItsMoviesStates) {
    EXPECT_EQ(Eval("ShellLocation_IEFavorites"), "36");
    EXPECT_EQ(Eval("NavigatorMode_Wheel"), "4");
    EXPECT_EQ(Eval("swig_type(Application_Instance())"), "Parvel::Application *");
    EXPECT_EQ(Eval("swig_equals(Application_Instance(), _application)"), "<not text>");
    EXPECT_EQ(Run("assert(swig_equals(Application_Instance(), _application))"), "");
}

TEST_F(ModuleOpeningTest, RequireOfAServiceModuleThatIsNotRegisteredFails) {
    EXPECT_NE(Run("require 'weather_svc'"), "");
}

}  // namespace
}  // namespace shellscript
