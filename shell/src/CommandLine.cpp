/*
 * Parses a command line into options and then applies them to the application. Parsing finishes
 * before anything is applied, so a refused line changes nothing. The options then take effect in a
 * fixed order, whatever their order on the line: settings, pages, close, home.
 */
#include "Parvel/CommandLine.h"

#include "Parvel/Application.h"

#include "platform/Launch.h"

#include <string>
#include <string_view>
#include <vector>

namespace Parvel {

namespace {
Bstrlib::BString Text(std::u16string_view text) {
    return Bstrlib::BString(text.data(), static_cast<std::int32_t>(text.size()));
}
}  // namespace

// The options that start-up and the window rely on: "--home", "--switchtopage <address>", "--setting
// <name=value>..." and "--close". Any other word refuses the whole line.
void RunCommandLine(const Bstrlib::BString& commandText) {
    const std::vector<std::u16string> words = platform::CommandLineToArgv(Bstrlib::View(commandText));
    bool home = false;
    bool close = false;
    std::vector<std::u16string> pages;
    std::vector<std::u16string> settings;
    // The list that plain words currently go to. It is null before the first option and after
    // "--home" or "--close", so a plain word there refuses the line.
    std::vector<std::u16string>* values = nullptr;
    for (const std::u16string& word : words) {
        if (word == u"--home") {
            home = true;
            values = nullptr;
        } else if (word == u"--close") {
            close = true;
            values = nullptr;
        } else if (word == u"--switchtopage") {
            values = &pages;
        } else if (word == u"--setting") {
            values = &settings;
        } else if (values != nullptr && word.rfind(u"--", 0) != 0) {
            values->push_back(word);
        } else {
            // Leaves before Application::Instance() is called, so a refused line does not create
            // an application either.
            return;
        }
    }
    Application& application = Application::Instance();
    for (const std::u16string& setting : settings) {
        const std::size_t equals = setting.find(u'=');
        // Splits at the first equals sign: "a=b=c" stores "b=c" under "a". A word without one is
        // skipped and the rest still apply.
        if (equals == std::u16string::npos) continue;
        application.GetStore()->SetStringValue(Services::Lifetime_Application,
                                               Text(setting.substr(0, equals)), Text(setting.substr(equals + 1)));
    }
    // Null when the configuration has no navigation; pages and home are then ignored.
    Navigation* navigation = application.GetNavigation();
    for (const std::u16string& page : pages) {
        if (navigation != nullptr) navigation->Navigate(tarnwell::URL(Text(page)));
    }
    if (close) application.RequestQuit();
    if (home && navigation != nullptr) navigation->NavigateHome();
}

}  // namespace Parvel
