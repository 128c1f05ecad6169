#pragma once

// The handset link's protocol engine, shared by the serial and the LAN link:
// the request, timer and message matrices over the nine link states. It runs
// on the link thread only and talks to the world through LinkPort, LinkTimers
// and LinkResultSink.

#include "cordivo/link/link_port.h"
#include "cordivo/link/link_session.h"
#include "cordivo/link/link_types.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace kit {

enum class LinkState {
    Idle = 1,
    LoggingIn = 2,
    Connected = 3,
    ListWait = 4,
    FetchWait = 5,
    FetchBody = 6,
    AnnounceWait = 7,
    SendBody = 8,
    LoggingOut = 9,
};

struct LinkTimings {
    std::chrono::milliseconds reply{6000};           // T0
    std::chrono::milliseconds completion{20000};     // T1
    std::chrono::milliseconds healthReply{30000};    // T2
    std::chrono::milliseconds healthInterval{25000}; // T3
    std::chrono::milliseconds lanPause{3000};        // before FTP steps and cleanups

    static LinkTimings For(LinkFlavor flavor);
};

using TraceWriter = std::function<void(std::string_view line)>;

class LinkEngine {
public:
    LinkEngine(LinkFlavor flavor, LinkPort& port, LinkTimers& timers, LinkResultSink& results,
               LinkSession& session, LinkTimings timings, TraceWriter trace = {});

    void OnRequest(const LinkRequest& request);
    void OnTimer(LinkTimer timer);
    void OnMessage(const HandsetMessage& message);

    LinkState state() const { return state_; }
    // True once LINK_END has been handled: the link thread ends.
    bool ended() const { return ended_; }

private:
    void DispatchRequest(const LinkRequest& request);
    void DispatchTimer(LinkTimer timer);
    void DispatchMessage(const HandsetMessage& message);

    void End();
    void Connect();
    void Disconnect();
    void LogOut();
    void StartReceive();
    void StartSend(std::uint32_t announcedSize);
    void OnMelodyList(const HandsetMessage& message);
    void OnBodyReady(const HandsetMessage& message, std::uint32_t resultCode);
    void OnFetchDone(const HandsetMessage& message);
    void OnAnnounceDone(const HandsetMessage& message);
    void OnLoginReply(const HandsetMessage& message);
    void OnLogoutReply(const HandsetMessage& message);

    void HealthCheck();
    void HealthFailure();
    void HealthReply();
    void HandsetLogout(std::uint32_t reason);
    void LineLost();

    void FetchFirstEntry();
    bool SendFetch();
    bool SendAnnounce(std::uint32_t announcedSize);
    void CleanupA();
    void CleanupB();
    void AbandonTransfer(std::uint32_t resultCode, std::uint32_t error);

    void Post(std::uint32_t code, bool ok, std::uint32_t error);
    void Start(LinkTimer timer);
    void Stop(LinkTimer timer) { timers_.Stop(timer); }
    void CloseSerial();
    void StopStepTimer();
    void DropTransfer();
    std::uint32_t TransferResultCode() const;
    void SetState(LinkState state) { state_ = state; }
    bool serial() const { return flavor_ == LinkFlavor::Serial; }
    void Trace(std::string_view format, std::uint32_t value, const char* code = nullptr);

    LinkFlavor flavor_;
    LinkPort& port_;
    LinkTimers& timers_;
    LinkResultSink& results_;
    LinkSession& session_;
    LinkTimings timings_;
    TraceWriter trace_;
    LinkState state_ = LinkState::Idle;
    std::uint32_t kind_ = 0;
    std::size_t fileIndex_ = 0;
    bool ended_ = false;
};

} // namespace kit
