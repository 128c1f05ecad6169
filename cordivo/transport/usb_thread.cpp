#include "cordivo/transport/usb_thread.h"

namespace kit {

// The thread must have ended before this object's parts go away.
CUsbThread::~CUsbThread() {
    End();
    wait();
}

} // namespace kit
