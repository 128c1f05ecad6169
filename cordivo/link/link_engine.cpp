/*
 * Turns the three kinds of input (client requests, timer expiries and decoded handset messages)
 * into port commands, timer starts and stops, and results posted to the sink. Each entry point
 * brackets a dispatcher between two trace lines. The dispatcher branches on state_ and moves the
 * engine through the nine LinkState values. state_, kind_ and fileIndex_ carry a transfer across
 * calls, and fileIndex_ walks the name and path lists in session_.transfers. The serial link
 * closes its port while the transfer program moves a body and reopens it afterwards. The LAN link
 * moves bodies through FTP steps with pauses and removes its FTP files when a transfer is
 * abandoned.
 */
#include "cordivo/link/link_engine.h"

#include "common/platform/path_text.h"
#include "cordivo/link/local_file_size.h"
#include "cordivo/link/melody_names.h"

#include <cstdio>
#include <span>

namespace kit {

LinkTimings LinkTimings::For(LinkFlavor flavor) {
    LinkTimings timings;
    // Only the completion timer differs between links: the LAN link waits 210000 ms (210 s) where
    // the serial link keeps the 20000 ms default.
    if (flavor == LinkFlavor::Lan) {
        // The handset moves the body through the FTP server before it confirms.
        timings.completion = std::chrono::milliseconds(210000);
    }
    return timings;
}

LinkEngine::LinkEngine(LinkFlavor flavor, LinkPort& port, LinkTimers& timers,
                       LinkResultSink& results, LinkSession& session, LinkTimings timings,
                       TraceWriter trace)
    : flavor_(flavor), port_(port), timers_(timers), results_(results), session_(session),
      timings_(timings), trace_(std::move(trace)) {}

// --- dispatch with trace lines ------------------------------------------------

void LinkEngine::Trace(std::string_view format, std::uint32_t value, const char* code) {
    // With no writer installed, tracing costs nothing and formats nothing.
    if (!trace_) {
        return;
    }
    const char* table = serial() ? "USB" : "LAN";
    // The format arrives as a string_view, which need not end in a terminator, so it is copied
    // before snprintf reads it; lines longer than 127 characters are cut.
    const std::string pattern(format);
    char line[128];
    // The code text replaces the number in the third conversion: LAN MSG=0x%08X prints an integer,
    // serial MSG=0x%04s prints a ready-made text.
    if (code != nullptr) {
        std::snprintf(line, sizeof line, pattern.c_str(), table, static_cast<int>(state_), code);
    } else {
        std::snprintf(line, sizeof line, pattern.c_str(), table, static_cast<int>(state_),
                      static_cast<unsigned>(value));
    }
    trace_(line);
}

void LinkEngine::OnRequest(const LinkRequest& request) {
    // kind_ changes only on file requests and keeps its last value otherwise; StartReceive,
    // StartSend and OnMelodyList read it later.
    if (request.event == LINK_RECEIVE_FILES || request.event == LINK_SEND_FILES) {
        kind_ = request.kind;
    }
    Trace("START %s_MATRIX_THRD:STS=%03d  MSG=0x%08X", request.event);
    DispatchRequest(request);
    Trace("END   %s_MATRIX_THRD:STS=%03d  MSG=0x%08X", request.event);
}

void LinkEngine::OnTimer(LinkTimer timer) {
    // Every expiry except the health interval drops a partly assembled serial frame first.
    if (timer != LinkTimer::HealthInterval) {
        port_.ResetReceiver();
    }
    const auto index = static_cast<std::uint32_t>(timer);
    // The timer's enum value is traced, e.g. HealthInterval while Connected on the LAN reads
    // "START LAN_MATRIX_TIME:STS=003  TIM=0x00000003".
    Trace("START %s_MATRIX_TIME:STS=%03d  TIM=0x%08X", index);
    DispatchTimer(timer);
    Trace("END   %s_MATRIX_TIME:STS=%03d  TIM=0x%08X", index);
}

void LinkEngine::OnMessage(const HandsetMessage& message) {
    const auto value = static_cast<std::uint32_t>(message.code);
    // On the serial link the code is first formatted as four hex digits and traced through the
    // text branch of Trace; the LAN link traces it as an eight-digit number.
    if (serial()) {
        char code[8];
        std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(value));
        Trace("START %s_MATRIX_LOCL:STS=%03d  MSG=0x%04s", 0, code);
        DispatchMessage(message);
        Trace("END   %s_MATRIX_LOCL:STS=%03d  MSG=0x%04s", 0, code);
    } else {
        Trace("START %s_MATRIX_LOCL:STS=%03d  MSG=0x%08X", value);
        DispatchMessage(message);
        Trace("END   %s_MATRIX_LOCL:STS=%03d  MSG=0x%08X", value);
    }
}

// --- request matrix -----------------------------------------------------------

void LinkEngine::DispatchRequest(const LinkRequest& request) {
    switch (request.event) {
    case LINK_END:
        End();
        return;
    case LINK_CONNECT:
        // A connect is accepted only from Idle; in any other state the client gets kErrorBusy and
        // the session is left alone.
        if (state_ == LinkState::Idle) {
            Connect();
        } else {
            Post(RESULT_CONNECT, false, kErrorBusy);
        }
        return;
    case LINK_DISCONNECT:
        Disconnect();
        return;
    case LINK_RECEIVE_FILES:
    case LINK_SEND_FILES: {
        const std::uint32_t code =
            request.event == LINK_RECEIVE_FILES ? RESULT_RECEIVE : RESULT_SEND;
        // Transfers start only from Connected. Before a session exists, or on the serial link in
        // any busy state, the answer is kErrorNoSession; a LAN link that is busy answers
        // kErrorBusy.
        if (state_ == LinkState::Connected) {
            if (request.event == LINK_RECEIVE_FILES) {
                StartReceive();
            } else {
                StartSend(request.size);
            }
        } else if (state_ == LinkState::Idle || state_ == LinkState::LoggingIn || serial()) {
            Post(code, false, kErrorNoSession);
        } else {
            Post(code, false, kErrorBusy);
        }
        return;
    }
    // Unknown events are ignored without a result.
    default:
        return;
    }
}

void LinkEngine::End() {
    // ended_ is set before any cleanup, and state_ is left as it is; the caller ends the link
    // thread through ended().
    ended_ = true;
    switch (state_) {
    case LinkState::Idle:
        if (serial()) {
            Stop(LinkTimer::HealthInterval);
            Stop(LinkTimer::HealthReply);
        }
        return;
    case LinkState::LoggingIn:
        Stop(LinkTimer::Reply);
        if (serial()) {
            Stop(LinkTimer::HealthInterval);
            Stop(LinkTimer::HealthReply);
        }
        Post(RESULT_CONNECT, false, kErrorAbandoned);
        CloseSerial();
        return;
    // An idle session ends silently: no result is posted for Connected.
    case LinkState::Connected:
        Stop(LinkTimer::HealthInterval);
        Stop(LinkTimer::HealthReply);
        CloseSerial();
        return;
    case LinkState::ListWait:
    case LinkState::FetchWait:
    case LinkState::FetchBody:
    case LinkState::AnnounceWait:
    case LinkState::SendBody:
        // A transfer in progress is abandoned.
        StopStepTimer();
        Stop(LinkTimer::HealthInterval);
        Stop(LinkTimer::HealthReply);
        // FetchBody has received files to remove, while AnnounceWait and SendBody have uploaded
        // files to remove. ListWait and FetchWait have nothing on the FTP side yet.
        if (state_ == LinkState::FetchBody) {
            CleanupA();
        } else if (state_ == LinkState::AnnounceWait || state_ == LinkState::SendBody) {
            CleanupB();
        }
        Post(TransferResultCode(), false, kErrorAbandoned);
        CloseSerial();
        return;
    case LinkState::LoggingOut:
        Stop(LinkTimer::Reply);
        Stop(LinkTimer::HealthInterval);
        if (serial()) {
            Stop(LinkTimer::HealthReply);
            Post(RESULT_DISCONNECT, false, kErrorAbandoned);
            CloseSerial();
        }
        return;
    }
}

void LinkEngine::Connect() {
    // Only the serial link has a port to open; the LAN socket is already open.
    if (serial() && !port_.OpenLink()) {
        Post(RESULT_CONNECT, false, kErrorPortOpen);
        return;
    }
    if (!port_.SendCommand({Command::Login, {}, {}})) {
        Post(RESULT_CONNECT, false, kErrorSendFailed);
        return;
    }
    // The reply timer guards the login: DispatchTimer turns its expiry in LoggingIn into
    // kErrorNoAnswer.
    Start(LinkTimer::Reply);
    SetState(LinkState::LoggingIn);
}

void LinkEngine::Disconnect() {
    switch (state_) {
    case LinkState::Idle:
        // With no session, a disconnect succeeds at once without talking to the handset.
        Post(RESULT_DISCONNECT, true, 0);
        if (serial()) {
            port_.CloseLink();
        } else {
            Stop(LinkTimer::Reply);
        }
        return;
    case LinkState::LoggingIn:
        Stop(LinkTimer::Reply);
        if (serial()) {
            Stop(LinkTimer::HealthInterval);
            Stop(LinkTimer::HealthReply);
        }
        Post(RESULT_CONNECT, false, kErrorAbandoned);
        // The login in flight is reported abandoned, and a logout is still sent so the handset
        // does not keep a half-open session.
        LogOut();
        return;
    case LinkState::Connected:
        break;
    case LinkState::ListWait:
    case LinkState::FetchWait:
    case LinkState::FetchBody:
    case LinkState::AnnounceWait:
    case LinkState::SendBody:
        // The transfer is reported abandoned before the logout. Only a receive's FTP side is
        // cleaned up here, through CleanupA.
        StopStepTimer();
        Post(TransferResultCode(), false, kErrorAbandoned);
        if (state_ == LinkState::FetchBody) {
            CleanupA();
        }
        break;
    case LinkState::LoggingOut:
        // A second disconnect during a logout: the serial link reports busy and drops to Idle at
        // once, while the LAN link keeps waiting in LoggingOut after stopping its reply timer.
        if (serial()) {
            Post(RESULT_DISCONNECT, false, kErrorBusy);
            SetState(LinkState::Idle);
        } else {
            Stop(LinkTimer::Reply);
            Post(RESULT_DISCONNECT, false, kErrorAbandoned);
        }
        return;
    }
    // Connected and transfer states arrive here with health supervision still running; it stops so
    // it cannot fire during the logout.
    Stop(LinkTimer::HealthInterval);
    Stop(LinkTimer::HealthReply);
    LogOut();
}

void LinkEngine::LogOut() {
    // When the logout cannot be sent there is nothing to wait for, so the engine goes straight to
    // Idle.
    if (port_.SendCommand({Command::Logout, {}, {}})) {
        Start(LinkTimer::Reply);
        SetState(LinkState::LoggingOut);
    } else {
        Post(RESULT_DISCONNECT, false, kErrorSendFailed);
        SetState(LinkState::Idle);
    }
}

// --- receiving files ----------------------------------------------------------

void LinkEngine::StartReceive() {
    // Handset data and melodies first ask the handset for its melody list; every other kind
    // fetches only the entries already in session_.transfers.
    if (kind_ == kKindHandsetData || kind_ == kKindMelodies) {
        if (port_.SendCommand({Command::MelodyList, {}, {}})) {
            Start(LinkTimer::Reply);
            SetState(LinkState::ListWait);
        } else {
            Post(RESULT_RECEIVE, false, kErrorSendFailed);
        }
        return;
    }
    FetchFirstEntry();
}

void LinkEngine::OnMelodyList(const HandsetMessage& message) {
    Stop(LinkTimer::Reply);
    if (!message.ok) {
        Post(RESULT_RECEIVE, false, message.error);
        SetState(LinkState::Connected);
        return;
    }
    TransferList& list = session_.transfers;
    // At most kMelodyEntries announced names are used; any extra ones are ignored.
    const std::size_t announced = std::min(message.melodyNames.size(), kMelodyEntries);
    // Melodies go to the melody folder; other kinds go to the list's save folder or, if that is
    // empty, to the handset folder.
    const std::filesystem::path& folder = kind_ == kKindMelodies    ? session_.folders.melodyFolder
                                          : list.saveFolder.empty() ? session_.folders.handsetFolder
                                                                    : list.saveFolder;
    // The list must have room for all announced names, and MelodyNamesAreDistinct is given the
    // existing names and the announced ones.
    bool usable = list.count + announced <= kTransferEntries &&
                  MelodyNamesAreDistinct(std::span(list.names).first(list.count),
                                         std::span(message.melodyNames).first(announced));
    std::array<std::filesystem::path, kMelodyEntries> paths;
    // Every path is built before anything is appended, so one name that FileInFolder rejects
    // leaves the transfer list unchanged.
    for (std::size_t i = 0; usable && i < announced; ++i) {
        auto path = FileInFolder(folder, message.melodyNames[i]);
        usable = path.has_value();
        paths[i] = std::move(path).value_or(std::filesystem::path());
    }
    if (!usable) {
        Post(RESULT_RECEIVE, false, kErrorUnusableName);
        SetState(LinkState::Connected);
        return;
    }
    // Announced names are appended after the existing entries and also copied to melodyNames from
    // index 0. For example, with count 2 and 3 names, entries 2..4 are filled, melodyNames[0..2]
    // are set and count becomes 5.
    for (std::size_t i = 0; i < announced; ++i) {
        const std::string& name = message.melodyNames[i];
        list.names[list.count] = name;
        list.paths[list.count] = paths[i];
        list.melodyNames[i] = name;
        list.melodyPaths[i] = paths[i];
        ++list.count;
    }
    list.melodyCount = announced;
    FetchFirstEntry();
}

// Asks for entry 0. A command that cannot be sent ends the receive, also after
// a melody list: the session goes on in state 3.
void LinkEngine::FetchFirstEntry() {
    // Fetching always restarts at entry 0, so entries that were in the list before the melody list
    // are fetched too.
    fileIndex_ = 0;
    if (session_.transfers.count == 0) {
        Post(RESULT_RECEIVE, true, 0); // nothing asked for
        SetState(LinkState::Connected);
        return;
    }
    if (SendFetch()) {
        Start(LinkTimer::Reply);
        SetState(LinkState::FetchWait);
    } else {
        Post(RESULT_RECEIVE, false, kErrorSendFailed);
        SetState(LinkState::Connected);
    }
}

// "0312" in state 5 or "0317" in state 7: the handset is ready to move the
// body of entry `fileIndex`. Serial: the transfer program moves it while the
// port is closed; LAN: the handset moves it through the FTP server.
void LinkEngine::OnBodyReady(const HandsetMessage& message, std::uint32_t resultCode) {
    Stop(LinkTimer::Reply);
    if (!message.ok) {
        AbandonTransfer(resultCode, message.error);
        return;
    }
    const bool receiving = resultCode == RESULT_RECEIVE;
    const LinkState bodyState = receiving ? LinkState::FetchBody : LinkState::SendBody;
    // On the LAN, the handset moves the body itself; the completion timer then waits for its
    // "done" message (FetchDone or AnnounceDone).
    if (!serial()) {
        Start(LinkTimer::Completion);
        SetState(bodyState);
        return;
    }
    // The transfer program needs the port, so health supervision stops and the port closes for the
    // whole body move.
    Stop(LinkTimer::HealthInterval);
    Stop(LinkTimer::HealthReply);
    port_.CloseLink();
    const bool moved =
        port_.RunTransferProgram(receiving ? BodyDirection::FromHandset : BodyDirection::ToHandset,
                                 session_.transfers.paths[fileIndex_]);
    // The port is reopened even when the move failed, and two results can then be posted: the
    // transfer failure and the lost link.
    const bool reopened = port_.OpenLink();
    if (!moved) {
        Post(resultCode, false, kErrorTransferProgram);
    }
    if (!reopened) {
        Post(RESULT_LINK_LOST, false, kErrorPortOpen);
        SetState(LinkState::Idle);
        return;
    }
    // Health supervision resumes after reopening, because OnBodyReady stopped both health timers
    // before the move.
    Start(LinkTimer::HealthInterval);
    if (moved) {
        Start(LinkTimer::Completion);
        SetState(bodyState);
    } else {
        SetState(LinkState::Connected);
    }
}

void LinkEngine::OnFetchDone(const HandsetMessage& message) {
    Stop(LinkTimer::Completion);
    if (!message.ok) {
        AbandonTransfer(RESULT_RECEIVE, message.error);
        return;
    }
    TransferList& list = session_.transfers;
    if (!serial()) {
        // Once the handset has put the entry on the FTP server, the PC waits the LAN pause and
        // then downloads it to the entry's local path.
        port_.Pause(timings_.lanPause);
        if (!port_.FtpTransfer(FtpDirection::Download, list.names[fileIndex_],
                               list.paths[fileIndex_])) {
            Post(RESULT_RECEIVE, false, kErrorFtp);
            SetState(LinkState::Connected);
            return;
        }
    }
    // The next entry is asked for only after the current one is finished. With count 3, the third
    // FetchDone raises fileIndex_ to 3 and reports success.
    ++fileIndex_;
    if (fileIndex_ < list.count) {
        // Every file request waits for its answer under the reply timer, so a
        // handset that ignores one cannot hold the transfer open.
        if (SendFetch()) {
            Start(LinkTimer::Reply);
            SetState(LinkState::FetchWait);
        } else {
            AbandonTransfer(RESULT_RECEIVE, kErrorSendFailed);
        }
        return;
    }
    Post(RESULT_RECEIVE, true, 0);
    SetState(LinkState::Connected);
}

bool LinkEngine::SendFetch() {
    return port_.SendCommand({Command::Fetch, session_.transfers.names[fileIndex_], {}});
}

// --- sending files ------------------------------------------------------------

void LinkEngine::StartSend(std::uint32_t announcedSize) {
    // fileIndex_ restarts at 0, since the last receive or send may have left it anywhere.
    fileIndex_ = 0;
    TransferList& list = session_.transfers;
    if (list.count == 0) {
        // An empty list succeeds at once and stays in Connected.
        Post(RESULT_SEND, true, 0); // nothing to send
        return;
    }
    // On the LAN, each file is uploaded to the FTP server before it is announced, so the handset
    // can fetch it when it answers.
    if (!serial()) {
        if (!port_.FtpTransfer(FtpDirection::Upload, list.names[0], list.paths[0])) {
            Post(RESULT_SEND, false, kErrorFtp);
            return;
        }
        port_.Pause(timings_.lanPause);
    }
    // An explicit size from the request is used only for serial melody sends. Otherwise
    // SendAnnounce takes the size from the local file.
    const bool explicitSize = serial() && kind_ == kKindMelodies && announcedSize != 0;
    if (SendAnnounce(explicitSize ? announcedSize : 0)) {
        Start(LinkTimer::Reply);
        SetState(LinkState::AnnounceWait);
    } else {
        Post(RESULT_SEND, false, kErrorSendFailed);
        // After a failed first announce, the serial link drops to Idle, while the LAN link stays
        // Connected.
        if (serial()) {
            SetState(LinkState::Idle);
        }
    }
}

bool LinkEngine::SendAnnounce(std::uint32_t announcedSize) {
    // The size comes from the local file unless a nonzero size is given. For example,
    // announcedSize 0 with a 1200-byte file sends 1200. If the size cannot be read, the LAN link
    // sends 0 and the serial link passes the empty optional on.
    std::optional<std::uint64_t> size = LocalFileSize(session_.transfers.paths[fileIndex_]);
    if (announcedSize != 0) {
        size = announcedSize;
    } else if (!size && !serial()) {
        size = 0;
    }
    return port_.SendCommand({Command::Announce, session_.transfers.names[fileIndex_], size});
}

void LinkEngine::OnAnnounceDone(const HandsetMessage& message) {
    Stop(LinkTimer::Completion);
    if (!message.ok) {
        AbandonTransfer(RESULT_SEND, message.error);
        return;
    }
    TransferList& list = session_.transfers;
    // Moving on to the next file: once fileIndex_ reaches count, every file has been sent.
    ++fileIndex_;
    if (fileIndex_ >= list.count) {
        Post(RESULT_SEND, true, 0);
        SetState(LinkState::Connected);
        return;
    }
    if (!serial()) {
        if (!port_.FtpTransfer(FtpDirection::Upload, list.names[fileIndex_],
                               list.paths[fileIndex_])) {
            Post(RESULT_SEND, false, kErrorFtp);
            SetState(LinkState::Connected);
            return;
        }
        port_.Pause(timings_.lanPause);
    }
    if (SendAnnounce(0)) {
        Start(LinkTimer::Reply); // on both links, as for the first file
        SetState(LinkState::AnnounceWait);
    } else {
        AbandonTransfer(RESULT_SEND, kErrorSendFailed);
    }
}

// A transfer that ends early: the LAN link undoes its FTP side, the result
// reports why, and the session goes on.
void LinkEngine::AbandonTransfer(std::uint32_t resultCode, std::uint32_t error) {
    // Both cleanups return at once on the serial link, so there AbandonTransfer only posts the
    // result and returns to Connected.
    if (resultCode == RESULT_RECEIVE) {
        CleanupA();
    } else {
        CleanupB();
    }
    Post(resultCode, false, error);
    SetState(LinkState::Connected);
}

// Cleanups undo the FTP side of an abandoned LAN transfer.
void LinkEngine::CleanupA() {
    if (serial()) {
        return;
    }
    port_.Pause(timings_.lanPause);
    const TransferList& list = session_.transfers;
    // Only entries before fileIndex_ were fully received. With fileIndex_ 2, entries 0 and 1 are
    // removed from the server and from the PC. Failed steps are not checked, so every entry is
    // tried.
    for (std::size_t i = 0; i < fileIndex_ && i < list.count; ++i) {
        port_.FtpTransfer(FtpDirection::Remove, list.names[i], {});
        port_.RemoveLocalFile(list.paths[i]);
    }
}

void LinkEngine::CleanupB() {
    if (serial()) {
        return;
    }
    port_.Pause(timings_.lanPause);
    const TransferList& list = session_.transfers;
    // The entry at fileIndex_ is included because it was uploaded before it was announced. With
    // fileIndex_ 1 and count 3, entries 0 and 1 are removed from the server.
    for (std::size_t i = 0; i <= fileIndex_ && i < list.count; ++i) {
        port_.FtpTransfer(FtpDirection::Remove, list.names[i], {});
    }
}

// --- timer matrix -------------------------------------------------------------

void LinkEngine::DispatchTimer(LinkTimer timer) {
    switch (state_) {
    case LinkState::Idle:
        return;
    case LinkState::LoggingIn:
        // During login only the reply timer counts; a missing login reply ends in Idle with
        // kErrorNoAnswer.
        if (timer == LinkTimer::Reply) {
            Post(RESULT_CONNECT, false, kErrorNoAnswer);
            SetState(LinkState::Idle);
        }
        return;
    case LinkState::LoggingOut:
        // A missing logout reply does not give up yet: a health check is sent, and only a missing
        // health reply ends the session.
        if (timer == LinkTimer::Reply) {
            HealthCheck();
        } else if (timer == LinkTimer::HealthReply) {
            Post(RESULT_DISCONNECT, false, kErrorNoAnswer);
            Stop(LinkTimer::HealthInterval);
            Stop(LinkTimer::HealthReply);
            CloseSerial();
            SetState(LinkState::Idle);
        }
        return;
    default:
        break;
    }
    // States 3 to 8: health supervision runs beside the transfer.
    if (timer == LinkTimer::HealthInterval) {
        HealthCheck();
        return;
    }
    if (timer == LinkTimer::HealthReply) {
        DropTransfer();
        HealthFailure();
        return;
    }
    switch (state_) {
    case LinkState::ListWait:
        // Nothing has been fetched yet, so a silent melody list needs no cleanup.
        if (timer == LinkTimer::Reply) {
            Post(RESULT_RECEIVE, false, kErrorNoAnswer);
            SetState(LinkState::Connected);
        }
        return;
    case LinkState::FetchWait:
        if (timer == LinkTimer::Reply) {
            AbandonTransfer(RESULT_RECEIVE, kErrorNoAnswer);
        }
        return;
    case LinkState::FetchBody:
        if (timer == LinkTimer::Completion) {
            AbandonTransfer(RESULT_RECEIVE, kErrorNoAnswer);
        }
        return;
    case LinkState::AnnounceWait:
        if (timer == LinkTimer::Reply) {
            AbandonTransfer(RESULT_SEND, kErrorNoAnswer);
        }
        return;
    case LinkState::SendBody:
        if (timer == LinkTimer::Completion) {
            AbandonTransfer(RESULT_SEND, kErrorNoAnswer);
        }
        return;
    default:
        return;
    }
}

void LinkEngine::HealthCheck() {
    // The interval timer is not restarted here; HealthReply() restarts it when the handset
    // answers, so checks never overlap.
    if (port_.SendCommand({Command::Health, {}, {}})) {
        Start(LinkTimer::HealthReply);
    } else {
        Post(RESULT_LINK_LOST, false, kErrorSendFailed);
        SetState(LinkState::Idle);
    }
}

void LinkEngine::HealthFailure() {
    Post(RESULT_LINK_LOST, false, kErrorHealthCheck);
    // The serial port closes on a health failure; the LAN socket stays open.
    if (serial()) {
        Stop(LinkTimer::HealthInterval);
        Stop(LinkTimer::HealthReply);
        port_.CloseLink();
    }
    SetState(LinkState::Idle);
}

// --- message matrix -----------------------------------------------------------

void LinkEngine::DispatchMessage(const HandsetMessage& message) {
    // In Idle, every handset message is ignored, including a logout.
    if (state_ == LinkState::Idle) {
        return;
    }
    switch (message.code) {
    case Command::Logout:
    case Command::LineLost:
        // A lost line is reported only by the serial link; the LAN link ignores such a message.
        if (message.code == Command::LineLost && !serial()) {
            return;
        }
        if (message.code == Command::Logout) {
            if (state_ == LinkState::LoggingIn || state_ == LinkState::LoggingOut) {
                Stop(LinkTimer::Reply);
            }
            DropTransfer();
            HandsetLogout(message.reason);
        } else {
            // The serial line is gone: nothing to undo on an FTP server.
            if (state_ != LinkState::Connected) {
                StopStepTimer();
            }
            LineLost();
        }
        return;
    case Command::HealthReply:
        // No health check has been sent during a login, so a health reply there is ignored.
        if (state_ != LinkState::LoggingIn) {
            HealthReply();
        }
        return;
    // Each reply is handled only in the state that waits for it; a late or stray reply is dropped.
    case Command::LoginReply:
        if (state_ == LinkState::LoggingIn) {
            OnLoginReply(message);
        }
        return;
    case Command::MelodyListReply:
        if (state_ == LinkState::ListWait) {
            OnMelodyList(message);
        }
        return;
    case Command::FetchReady:
        if (state_ == LinkState::FetchWait) {
            OnBodyReady(message, RESULT_RECEIVE);
        }
        return;
    case Command::FetchDone:
        if (state_ == LinkState::FetchBody) {
            OnFetchDone(message);
        }
        return;
    case Command::AnnounceReady:
        if (state_ == LinkState::AnnounceWait) {
            OnBodyReady(message, RESULT_SEND);
        }
        return;
    case Command::AnnounceDone:
        if (state_ == LinkState::SendBody) {
            OnAnnounceDone(message);
        }
        return;
    case Command::LogoutReply:
        if (state_ == LinkState::LoggingOut) {
            OnLogoutReply(message);
        }
        return;
    default:
        return; // not a handset message
    }
}

void LinkEngine::OnLoginReply(const HandsetMessage& message) {
    Stop(LinkTimer::Reply);
    if (!message.ok) {
        Post(RESULT_CONNECT, false, message.error);
        SetState(LinkState::Idle);
        return;
    }
    // A handset identifier that gives no usable work folders fails the connect, and nothing in the
    // session changes.
    auto folders = BuildWorkFolders(session_.programDirectory, message.identifier);
    if (!folders) {
        Post(RESULT_CONNECT, false, kErrorUnusableName);
        SetState(LinkState::Idle);
        return;
    }
    session_.handsetIdentifier = message.identifier;
    session_.folders = std::move(*folders);
    // Health supervision starts only once the session is up.
    Start(LinkTimer::HealthInterval);
    Post(RESULT_CONNECT, true, 0);
    SetState(LinkState::Connected);
}

void LinkEngine::OnLogoutReply(const HandsetMessage& message) {
    Stop(LinkTimer::Reply);
    // The handset's error is reported only for a refused logout; a successful one reports 0.
    Post(RESULT_DISCONNECT, message.ok, message.ok ? 0 : message.error);
    CloseSerial();
    SetState(LinkState::Idle);
}

void LinkEngine::HealthReply() {
    Stop(LinkTimer::HealthReply);
    Start(LinkTimer::HealthInterval);
}

void LinkEngine::HandsetLogout(std::uint32_t reason) {
    Stop(LinkTimer::HealthInterval);
    Stop(LinkTimer::HealthReply);
    // The handset's logout is acknowledged; whether the acknowledgement could be sent does not
    // change the outcome. The handset's reason becomes the error of the lost-link result.
    port_.SendCommand({Command::LogoutReply, {}, {}});
    Post(RESULT_LINK_LOST, false, reason);
    CloseSerial();
    SetState(LinkState::Idle);
}

void LinkEngine::LineLost() {
    Post(RESULT_LINK_LOST, false, kErrorLineLost);
    Stop(LinkTimer::HealthInterval);
    Stop(LinkTimer::HealthReply);
    CloseSerial();
    SetState(LinkState::Idle);
}

// --- helpers ------------------------------------------------------------------

void LinkEngine::Post(std::uint32_t code, bool ok, std::uint32_t error) {
    results_.Post({code, ok ? 1u : 0u, error});
}

void LinkEngine::Start(LinkTimer timer) {
    // Reply is the default period; for example, Completion on the LAN runs 210000 ms.
    std::chrono::milliseconds period = timings_.reply;
    switch (timer) {
    case LinkTimer::Reply:
        break;
    case LinkTimer::Completion:
        period = timings_.completion;
        break;
    case LinkTimer::HealthReply:
        period = timings_.healthReply;
        break;
    case LinkTimer::HealthInterval:
        period = timings_.healthInterval;
        break;
    }
    timers_.Start(timer, period);
}

// The session ends under a transfer (health failure, handset logout): the
// transfer's timer stops and the LAN link undoes its FTP side. In state 7 the
// LAN link stops the completion timer, the serial link the reply timer.
void LinkEngine::DropTransfer() {
    switch (state_) {
    case LinkState::ListWait:
    case LinkState::FetchWait:
        Stop(LinkTimer::Reply);
        break;
    case LinkState::FetchBody:
        Stop(LinkTimer::Completion);
        CleanupA();
        break;
    case LinkState::AnnounceWait:
        if (serial()) {
            Stop(LinkTimer::Reply);
        } else {
            Stop(LinkTimer::Completion);
            CleanupB();
        }
        break;
    case LinkState::SendBody:
        Stop(LinkTimer::Completion);
        CleanupB();
        break;
    default:
        break;
    }
}

// The timer of the step in progress (states 2 and 4 to 9): the reply timer or,
// while a body moves, the completion timer.
void LinkEngine::StopStepTimer() {
    const bool bodyMoving = state_ == LinkState::FetchBody || state_ == LinkState::SendBody;
    Stop(bodyMoving ? LinkTimer::Completion : LinkTimer::Reply);
}

std::uint32_t LinkEngine::TransferResultCode() const {
    // States 4 to 6 belong to a receive; every other state maps to a send, so the result is
    // meaningful only in states 4 to 8.
    const bool receiving = state_ == LinkState::ListWait || state_ == LinkState::FetchWait ||
                           state_ == LinkState::FetchBody;
    return receiving ? RESULT_RECEIVE : RESULT_SEND;
}

// The LAN socket stays open for the whole run; only the serial port closes.
void LinkEngine::CloseSerial() {
    if (serial()) {
        port_.CloseLink();
    }
}

} // namespace kit
