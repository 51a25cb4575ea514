#pragma once
// The message fields that conditions and sort orders name (names compared without case), and the contents
// table's column of each.

#include "Bstrlib/BString.h"

#include <cstddef>

namespace Parvel::database {

enum class MailField { Sender, SenderAddress, Subject, Receiver, DeliveryTime, Size, Unknown };

MailField ParseMailField(const Bstrlib::BString& name);

// Columns of a contents-table row.
constexpr std::size_t kSenderColumn = 1;
constexpr std::size_t kSenderAddressColumn = 2;
constexpr std::size_t kSubjectColumn = 3;
constexpr std::size_t kDeliveryTimeColumn = 4;

}  // namespace Parvel::database
