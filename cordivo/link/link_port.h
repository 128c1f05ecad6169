#pragma once

// What the link engine needs from the world: the link itself (serial port or
// LAN socket with its FTP server), the four link timers and the window that
// receives results. The link threads implement these over Qt; unit tests use
// fakes with virtual time.

#include "cordivo/link/link_types.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace kit {

enum class LinkFlavor { Serial, Lan };

// A file body's way: the handset sends it (after "0312") or receives it
// (after "0317").
enum class BodyDirection { FromHandset, ToHandset };

enum class FtpDirection { Download, Upload, Remove };

class LinkPort {
public:
    virtual ~LinkPort() = default;

    // Serial: open the port and set 115200 8N1. The LAN socket stays open for
    // the whole run, so the LAN link has nothing to do here.
    virtual bool OpenLink() = 0;
    // Closing a closed link succeeds and does nothing.
    virtual void CloseLink() = 0;
    // Encodes and sends one command; false when it could not be sent.
    virtual bool SendCommand(const LinkCommand& command) = 0;

    // Serial: moves one file body with the transfer program while the port is
    // closed; true only when the program reported success.
    virtual bool RunTransferProgram(BodyDirection, const std::filesystem::path& /*path*/) {
        return false;
    }
    // LAN: one step with the FTP server (`name` on the server, `path` on the PC).
    virtual bool FtpTransfer(FtpDirection, const std::string& /*name*/,
                             const std::filesystem::path& /*path*/) {
        return false;
    }
    // LAN: the pause the handset needs around FTP steps; blocks the link thread.
    virtual void Pause(std::chrono::milliseconds) {}
    // Removes a local file (LAN cleanup of an abandoned receive).
    virtual void RemoveLocalFile(const std::filesystem::path& /*path*/) {}
    // Serial: drop a partly assembled frame (on every timer expiry but T3).
    virtual void ResetReceiver() {}
};

enum class LinkTimer { Reply = 0, Completion = 1, HealthReply = 2, HealthInterval = 3 };

class LinkTimers {
public:
    virtual ~LinkTimers() = default;
    // Starting a running timer does nothing; stopping a stopped one neither.
    virtual void Start(LinkTimer timer, std::chrono::milliseconds period) = 0;
    virtual void Stop(LinkTimer timer) = 0;
};

class LinkResultSink {
public:
    virtual ~LinkResultSink() = default;
    virtual void Post(const LinkResult& result) = 0;
};

} // namespace kit
