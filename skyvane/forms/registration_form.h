#pragma once

// The automatic registration page's two jobs over the selected rows of its
// device list: which selections they take, and the requests they queue.
//
// Automatic registration (1034): exactly one row, not a handset, one request.
// ACL addition (1037): one handset or station and at least one AP2 row, no AP
// row; one request per AP2 row, in list order, each adding the handset's or
// station's MAC to that access point's access-control list.

#include "skyvane/forms/batch_queue.h"
#include "skyvane/forms/device_choice.h"

#include <string>
#include <string_view>

namespace skyvane {

// Each queues its batch and answers 0, or answers the message that refuses
// the selection (nothing is queued then).
int QueueAutoRegister(const SelectedRows& selected, BatchQueue& queue);
int QueueAclAddition(const SelectedRows& selected, BatchQueue& queue);

// The stop rules of the two batches: a failed registration ends its batch; a
// failed access point of an ACL batch only shows "NG" in its row (a cancel
// stops any batch).
bool AutoRegisterFailureStops(const BatchRow& row, int messageId);
bool AclFailureStops(const BatchRow& row, int messageId);

// "set acl allow" and the twelve digits of `mac` as six colon-separated pairs.
std::string AclAllowCommand(std::string_view mac);

} // namespace skyvane
