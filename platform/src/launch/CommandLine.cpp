/*
 * Splits a command line into arguments by backslash and quote rules, and quotes a single argument
 * so that the split gives it back unchanged.
 */
#include "platform/Launch.h"

namespace platform {

std::vector<std::u16string> CommandLineToArgv(std::u16string_view commandLine) {
    std::vector<std::u16string> arguments;
    std::u16string current;
    // Kept apart from whether current is empty, so that "" yields an empty argument while a run of
    // blanks yields none.
    bool inArgument = false;
    bool quoted = false;
    std::size_t i = 0;
    while (i < commandLine.size()) {
        const char16_t unit = commandLine[i];
        if (!quoted && (unit == u' ' || unit == u'\t')) {
            if (inArgument) arguments.push_back(std::move(current));
            current.clear();
            inArgument = false;
            ++i;
            continue;
        }
        inArgument = true;
        if (unit == u'\\') {
            std::size_t backslashes = 0;
            while (i < commandLine.size() && commandLine[i] == u'\\') {
                ++backslashes;
                ++i;
            }
            if (i < commandLine.size() && commandLine[i] == u'"') {
                // Backslashes halve only before a quote: three and a quote give one backslash and
                // a literal quote, while C:\dir keeps its own.
                current.append(backslashes / 2, u'\\');
                if (backslashes % 2 == 1) {
                    current.push_back(u'"');
                    ++i;
                }
                // An even count leaves the quote to the next round, where it groups.
            } else {
                current.append(backslashes, u'\\');
            }
            continue;
        }
        if (unit == u'"') {
            quoted = !quoted;
        } else {
            current.push_back(unit);
        }
        ++i;
    }
    // An unclosed quote runs to the end, and its argument still counts.
    if (inArgument) arguments.push_back(std::move(current));
    return arguments;
}

std::u16string QuoteArgument(std::u16string_view argument) {
    std::u16string quoted(1, u'"');
    std::size_t backslashes = 0;
    for (const char16_t unit : argument) {
        if (unit == u'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(unit == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
        quoted.push_back(unit);
        backslashes = 0;
    }
    quoted.append(backslashes * 2, u'\\');
    quoted.push_back(u'"');
    return quoted;
}

}  // namespace platform
