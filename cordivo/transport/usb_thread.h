#pragma once

// CUsbThread: the serial link thread. It runs the link engine over the COM
// port that the shared settings name and moves file bodies with the transfer
// programs of the program directory.

#include "cordivo/transport/link_thread.h"
#include "cordivo/transport/serial_port_link.h"

namespace kit {

class CUsbThread : public LinkThread {
public:
    CUsbThread(Options options, SerialLinkConfig config)
        : LinkThread(LinkFlavor::Serial, std::move(options)), config_(std::move(config)) {}
    ~CUsbThread() override;

protected:
    std::unique_ptr<LinkPort> CreatePort(MessageHandler deliver) override {
        return std::make_unique<SerialPortLink>(config_, std::move(deliver));
    }

private:
    SerialLinkConfig config_;
};

} // namespace kit
