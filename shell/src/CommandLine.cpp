#include "Parvel/CommandLine.h"

#include "Parvel/Application.h"

#include "platform/Text.h"
#include "tarnwell/URL.h"

#include <boost/program_options.hpp>

#include <string>

namespace Parvel {

namespace po = boost::program_options;
using Bstrlib::BString;

namespace {

BString FromUtf8(const std::string& text) {
    const std::u16string units = platform::Utf8ToUtf16(text);
    return BString(units.data(), static_cast<std::int32_t>(units.size()));
}

// The white space of the C locale, which separates arguments.
bool IsSeparator(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\v' || unit == u'\f' || unit == u'\r';
}

void OnSwitchToPage(const std::string& address) {
    Navigation* navigation = Application::Instance().GetNavigation();
    if (navigation != nullptr) navigation->Navigate(tarnwell::URL(FromUtf8(address)));
}

void OnUiMode(const std::string& mode) {
    const BString text = FromUtf8(mode);
    std::int32_t uiMode = 0;
    if (text.caselessEqual(BString(u"noframeworkui")) != 0) {
        uiMode = 1;
    } else if (text.caselessEqual(BString(u"fullscreen")) != 0) {
        uiMode = 2;
    }
    Application::Instance().SetUIMode(uiMode);
}

void OnSetRootPath(const std::string& path) { Application::Instance().SetApplicationFolder(FromUtf8(path)); }

void OnSetting(const std::vector<std::string>& settings) {
    const boost::intrusive_ptr<Services::Store> store = Application::Instance().GetStore();
    for (const std::string& setting : settings) {
        const std::string::size_type equals = setting.find('=');
        if (equals == std::string::npos) continue;
        store->SetStringValue(Services::Lifetime_Application, FromUtf8(setting.substr(0, equals)),
                              FromUtf8(setting.substr(equals + 1)));
    }
}

void OnSetTraceFile(const std::string& path) { Application::Instance().SetTraceFile(FromUtf8(path)); }

// "address:port": only the address is used; the sink connects to the trace service's own port.
void OnSetTraceSocket(const std::string& endpoint) {
    const std::string::size_type colon = endpoint.find(':');
    Application::Instance().SetTraceSocket(colon == std::string::npos ? BString() : FromUtf8(endpoint.substr(0, colon)));
}

void OnPushOntoHistory(const std::string& address) {
    Navigation* navigation = Application::Instance().GetNavigation();
    if (navigation != nullptr) navigation->PushOntoHistory(tarnwell::URL(FromUtf8(address)));
}

po::options_description MakeOptionTable() {
    po::options_description options("Allowed options");
    options.add_options()
        ("switchtopage", po::value<std::string>()->notifier(&OnSwitchToPage), "Navigate to the specified page")
        ("uimode", po::value<std::string>()->notifier(&OnUiMode),
         "Switch UI modes. Valid values are 'Normal', 'NoFrameworkUI', and 'Fullscreen'")
        ("setrootpath", po::value<std::string>()->notifier(&OnSetRootPath),
         "Sets the root path where we will search for packages and page files")
        ("setting", po::value<std::vector<std::string>>()->composing()->multitoken()->notifier(&OnSetting),
         "Set application settings, settingName=settingValue settingName2=settingValue2")
        ("enabletrace", "Enables tracing... Use --settracefile if tracing to file is desired, otherwise trace will "
                        "only be sent to OutputDebugString")
        ("disabletrace", "Disables tracing.")
        ("settracefile", po::value<std::string>()->notifier(&OnSetTraceFile),
         "Sets the path of a file in which trace messages will be logged if enabled.")
        ("settracesocket", po::value<std::string>()->notifier(&OnSetTraceSocket),
         "Sets the ip address and port to connect to to send trace messages.")
        ("back", "Navigates back on in the history stack.")
        ("close", "Closes Parvel.")
        ("home", "Navigates Parvel to its Home.")
        ("pushontohistory", po::value<std::string>()->notifier(&OnPushOntoHistory),
         "Adds history entry to the history stack")
        // Accepted and left alone.
        ("hide", po::value<std::string>(), "Hides a parvel page")
        ("show", po::value<std::string>(), "Shows a parvel page");
    return options;
}

// Runs the options without values that the line holds, in their fixed order (after those with values).
void RunSwitches(const po::variables_map& values) {
    Application& application = Application::Instance();
    if (values.count("enabletrace") != 0) application.EnableLogging(true);
    if (values.count("disabletrace") != 0) application.EnableLogging(false);
    Navigation* navigation = application.GetNavigation();
    if (values.count("back") != 0 && navigation != nullptr) navigation->NavigateBack();
    if (values.count("close") != 0) application.RequestQuit();
    if (values.count("home") != 0 && navigation != nullptr) navigation->NavigateHome();
}

}  // namespace

BString SplitCommandText(const char16_t* text, std::size_t length) {
    return BString(text, static_cast<std::int32_t>(length));
}

std::vector<std::u16string> SplitWinMain(std::u16string_view text) {
    std::vector<std::u16string> arguments;
    std::size_t i = 0;
    while (i < text.size() && IsSeparator(text[i])) ++i;
    if (i == text.size()) return arguments;

    std::u16string current;
    bool quoted = false;
    bool emptyQuote = false;
    std::size_t backslashes = 0;
    for (; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == u'"') {
            current.append(backslashes / 2, u'\\');
            if (backslashes % 2 == 0) {
                emptyQuote = quoted && current.empty();
                quoted = !quoted;
            } else {
                current += u'"';
            }
            backslashes = 0;
        } else if (unit == u'\\') {
            ++backslashes;
        } else {
            current.append(backslashes, u'\\');
            backslashes = 0;
            if (IsSeparator(unit) && !quoted) {
                arguments.push_back(std::move(current));
                current.clear();
                emptyQuote = false;
                while (i + 1 < text.size() && IsSeparator(text[i + 1])) ++i;
            } else {
                current += unit;
            }
        }
    }
    current.append(backslashes, u'\\');
    if (!current.empty() || quoted || emptyQuote) arguments.push_back(std::move(current));
    return arguments;
}

void RunCommandLine(const BString& commandText) {
    std::vector<std::string> arguments;
    for (const std::u16string& argument : SplitWinMain(Bstrlib::View(commandText))) {
        arguments.push_back(platform::Utf16ToUtf8(argument));
    }
    static const po::options_description options = MakeOptionTable();
    po::variables_map values;
    try {
        po::store(po::command_line_parser(arguments).options(options).style(po::command_line_style::default_style).run(),
                  values);
    } catch (const po::error&) {
        // A line the parser rejects is dropped as a whole: nothing of it has run yet.
        return;
    }
    po::notify(values);
    RunSwitches(values);
}

}  // namespace Parvel
