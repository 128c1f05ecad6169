#include "common/serial/serial_port.h"

#include <QWinEventNotifier>
#include <array>
#include <string>
#include <utility>
#include <windows.h>

namespace kit {

// One read is always pending while the port is open. It waits for the first
// byte and completes when the line falls quiet (see SetLine); its event wakes
// the owning thread's event loop.
class SerialPort::Backend {
public:
    explicit Backend(SerialPort& owner) : owner_(owner) {}
    ~Backend() { Close(); }

    bool Open(const std::filesystem::path& device) {
        Close();
        // "\\.\COMn" reaches every port, also COM10 and above.
        const std::wstring name = L"\\\\.\\" + device.wstring();
        handle_ = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) {
            return false;
        }
        readEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (readEvent_ == nullptr || !SetLine() || !StartRead()) {
            Close();
            return false;
        }
        notifier_ = std::make_unique<QWinEventNotifier>(readEvent_);
        QObject::connect(notifier_.get(), &QWinEventNotifier::activated, &owner_,
                         [this] { ReadDone(); });
        return true;
    }

    void Close() {
        notifier_.reset();
        if (handle_ != INVALID_HANDLE_VALUE) {
            if (readPending_) {
                // The pending read must end before its buffer and event go.
                CancelIoEx(handle_, &readOverlapped_);
                DWORD count = 0;
                GetOverlappedResult(handle_, &readOverlapped_, &count, TRUE);
                readPending_ = false;
            }
            CloseHandle(handle_);
            handle_ = INVALID_HANDLE_VALUE;
        }
        if (readEvent_ != nullptr) {
            CloseHandle(readEvent_);
            readEvent_ = nullptr;
        }
        received_.clear();
    }

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

    bool Write(const QByteArray& bytes, int timeoutMs) {
        if (!IsOpen()) {
            return false;
        }
        OVERLAPPED overlapped{};
        overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (overlapped.hEvent == nullptr) {
            return false;
        }
        const auto size = static_cast<DWORD>(bytes.size());
        bool sent = WriteFile(handle_, bytes.constData(), size, nullptr, &overlapped) != 0;
        if (!sent && GetLastError() == ERROR_IO_PENDING) {
            sent = WaitForSingleObject(overlapped.hEvent, static_cast<DWORD>(timeoutMs)) ==
                   WAIT_OBJECT_0;
            if (!sent) {
                CancelIoEx(handle_, &overlapped);
            }
        } else if (!sent) {
            CloseHandle(overlapped.hEvent);
            return false;
        }
        DWORD written = 0;
        const bool done = GetOverlappedResult(handle_, &overlapped, &written, TRUE) != 0;
        CloseHandle(overlapped.hEvent);
        return sent && done && written == size;
    }

    QByteArray ReadAll() { return std::exchange(received_, QByteArray()); }

    bool WaitForBytes(int timeoutMs) {
        if (received_.isEmpty() && readPending_ &&
            WaitForSingleObject(readEvent_, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0) {
            ReadDone();
        }
        return !received_.isEmpty();
    }

private:
    // 115200 8N1 without flow control, DTR and RTS on as a USB handset
    // expects of an open port.
    bool SetLine() {
        DCB dcb{};
        dcb.DCBlength = sizeof dcb;
        if (!GetCommState(handle_, &dcb)) {
            return false;
        }
        dcb.BaudRate = CBR_115200;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.fBinary = TRUE;
        dcb.fParity = FALSE;
        dcb.fOutxCtsFlow = FALSE;
        dcb.fOutxDsrFlow = FALSE;
        dcb.fDtrControl = DTR_CONTROL_ENABLE;
        dcb.fDsrSensitivity = FALSE;
        dcb.fOutX = FALSE;
        dcb.fInX = FALSE;
        dcb.fErrorChar = FALSE;
        dcb.fNull = FALSE;
        dcb.fRtsControl = RTS_CONTROL_ENABLE;
        dcb.fAbortOnError = FALSE;
        // A read waits without limit for its first byte and ends when no
        // further byte follows within 1 ms (a byte takes 87 us at 115200
        // baud), or when its buffer is full. Writes have no time-out of their
        // own. (The "return at once" settings, ReadIntervalTimeout MAXDWORD,
        // never complete an overlapped read under Wine.)
        COMMTIMEOUTS timeouts{};
        timeouts.ReadIntervalTimeout = 1;
        return SetCommState(handle_, &dcb) && SetCommTimeouts(handle_, &timeouts) &&
               PurgeComm(handle_, PURGE_RXCLEAR | PURGE_TXCLEAR);
    }

    bool StartRead() {
        readOverlapped_ = OVERLAPPED{};
        readOverlapped_.hEvent = readEvent_;
        const auto size = static_cast<DWORD>(readBuffer_.size());
        if (!ReadFile(handle_, readBuffer_.data(), size, nullptr, &readOverlapped_) &&
            GetLastError() != ERROR_IO_PENDING) {
            return false;
        }
        // Done at once or later, the event is set when the read completes.
        readPending_ = true;
        return true;
    }

    void ReadDone() {
        if (!readPending_) {
            return;
        }
        DWORD count = 0;
        const bool read = GetOverlappedResult(handle_, &readOverlapped_, &count, FALSE) != 0;
        if (!read && GetLastError() == ERROR_IO_INCOMPLETE) {
            return;
        }
        readPending_ = false;
        if (!read || !StartRead()) {
            ResetEvent(readEvent_);
            notifier_->setEnabled(false);
            Q_EMIT owner_.LineFailed();
            return;
        }
        if (count > 0) {
            received_.append(readBuffer_.data(), static_cast<qsizetype>(count));
            Q_EMIT owner_.ReadyRead();
        }
    }

    SerialPort& owner_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    HANDLE readEvent_ = nullptr;
    OVERLAPPED readOverlapped_{};
    bool readPending_ = false;
    std::array<char, 4096> readBuffer_{};
    QByteArray received_;
    std::unique_ptr<QWinEventNotifier> notifier_;
};

SerialPort::SerialPort(QObject* parent)
    : QObject(parent), backend_(std::make_unique<Backend>(*this)) {}

SerialPort::~SerialPort() = default;

bool SerialPort::Open(const std::filesystem::path& device) {
    return backend_->Open(device);
}

void SerialPort::Close() {
    backend_->Close();
}

bool SerialPort::IsOpen() const {
    return backend_->IsOpen();
}

bool SerialPort::Write(const QByteArray& bytes, int timeoutMs) {
    return backend_->Write(bytes, timeoutMs);
}

QByteArray SerialPort::ReadAll() {
    return backend_->ReadAll();
}

bool SerialPort::WaitForBytes(int timeoutMs) {
    return backend_->WaitForBytes(timeoutMs);
}

} // namespace kit
