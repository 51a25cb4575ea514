/*
 * Writes each message to debug output as channel and text, adding a line feed unless the text
 * already ends in one.
 */
#include "Log/DebugOutputSink.h"

#include "platform/DebugOutput.h"

namespace Log {

void DebugOutputSink::Write(boost::posix_time::ptime, Level, Bstrlib::BString channel, Bstrlib::BString text) {
    const bool endsInLineFeed = text.length() > 0 && text[text.length() - 1] == u'\n';
    Bstrlib::BString line;
    line.format(endsInLineFeed ? u"%s - %s" : u"%s - %s\n", channel, text);
    platform::OutputDebugString(Bstrlib::View(line));
}

}  // namespace Log
