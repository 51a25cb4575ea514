// Fuzzes what the machine status reads from outside: the byte-array registry values (alarm flags, days and
// minutes, appointment FILETIMEs) through their converters, and a configuration answer (the input as UTF-16LE)
// through the push-mail reader. Besides staying free of faults: alarm times carry no date, appointment times
// are unset or a real date, and the push-mail answer is -1, 0 or 1 (-1 whenever an empty quoted value appears).

#include "Converters.h"
#include "Synchronization.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Parvel::Services;
    const BinaryRegistryData bytes(data, static_cast<std::uint32_t>(size));

    const Time alarm = converters::AlarmMinutesToTime(bytes);
    if (alarm.GetYear() != 0 || alarm.GetMonth() != 0 || alarm.GetDay() != 0) std::abort();
    converters::AlarmFlagOn(bytes);
    converters::AlarmDays(bytes);

    const Time appointment = converters::AppointmentTimeToLocal(bytes);
    if (appointment.IsSet() && (appointment.GetMonth() < 1 || appointment.GetMonth() > 12 ||
                                appointment.GetDay() < 1 || appointment.GetDay() > 31)) {
        std::abort();
    }

    std::u16string answer(size / 2, u'\0');
    for (std::size_t i = 0; i < answer.size(); ++i) {
        answer[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    const int pushMail = ReadPushMailResult(answer);
    if (pushMail < -1 || pushMail > 1) std::abort();
    if (answer.find(u"\"\"") != std::u16string::npos && pushMail != -1) std::abort();
    return 0;
}
