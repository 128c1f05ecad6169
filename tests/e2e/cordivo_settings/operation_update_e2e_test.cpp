// The operation settings dialog over the real serial link thread, the real
// transfer programs and the serial handset simulator: the dialog fetches the
// operation data file and the handset's two melodies, and "更新" sends the
// data file, both melodies and the end marker back, in that order.

#include "common/platform/atomic_file.h"
#include "common/text/cp932.h"
#include "cordivo/transport/usb_thread.h"
#include "tests/support/operation_settings_run.h"
#include "tests/support/serial_handset.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kit {
namespace {

namespace fs = std::filesystem;

// The same port number goes to both the serial simulator and the link's SerialLinkConfig, so the
// two meet on one port.
constexpr int kComPort = 7;
// The operation data file. The handset starts with it, the update must send it back under
// "received/", and it must be the first name the simulator reports as stored.
constexpr char kIpclFile[] = "dat_ipcl_0123456789AB.ini";

// Bytes that no text conversion leaves alone.
std::string Binary(std::size_t size, int seed) {
    // Byte i is (i * 31 + seed) & 0xFF. With seed 1 that gives 1, 32, 63, 94 and so on. Because 31
    // is odd, every 256 bytes run through every value, including CR, LF and zero.
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
        bytes += static_cast<char>((i * 31 + static_cast<std::size_t>(seed)) & 0xFF);
    }
    return bytes;
}

TEST(CordivoSettingsE2E, OperationUpdateSendsTheMelodiesAndTheEndMarker) {
    // MissingTool returns the name of a tool it cannot find, or an empty string when all three are
    // present. A missing tool skips the test rather than failing it.
    if (const std::string tool = test::MissingTool({"python3", "rz", "sz"}); !tool.empty()) {
        GTEST_SKIP() << tool << " is not installed (tools/kit.sh installs it)";
    }
    test::TempDir dir;
    test::CopyTransferPrograms(dir.path());
    const fs::path store = dir.path() / "handset";
    fs::create_directories(store);
    // Both sound flags start at 0 and both file names start empty. The RingSound=1 and
    // RingSoundFile=ring1.mid found later can therefore only come from the update.
    ASSERT_TRUE(ReplaceFileAtomically(store / kIpclFile,
                                      "[Etc]\r\nversion=5\r\nRingSound=0\r\nMailSound=0\r\n"
                                      "RingSoundFile=\r\nMailSoundFile=\r\n"));
    // The two melodies differ in size and seed, so a swapped, truncated or text-converted melody
    // shows up in the byte comparisons.
    ASSERT_TRUE(ReplaceFileAtomically(store / "ring1.mid", Binary(30720, 1)));
    ASSERT_TRUE(ReplaceFileAtomically(store / "ring2.mid", Binary(700, 2)));

    test::HandsetSimulator sim(dir.path(), kComPort, store);
    // The simulator announces exactly these two melodies, in this order.
    ASSERT_TRUE(sim.Start({QStringLiteral("--melodies"), QStringLiteral("ring1.mid,ring2.mid")}))
        << sim.Errors();
    test::LinkRun link(dir.path());
    link.Start<CUsbThread>(SerialLinkConfig{kComPort, dir.path(), {}});
    // The connect request must answer RESULT_CONNECT with 1 before the dialog can fetch anything.
    ASSERT_EQ(link.Request({LINK_CONNECT, 0, 0}, 10000), (LinkResult{RESULT_CONNECT, 1, 0}));

    // Runs the dialog's fetch and then its update over the link, with at most 120 seconds for the
    // whole run.
    const test::OperationUpdate update = test::UpdateOperationSettings(link, 120000);
    // Entries are compared as CP932 bytes. The "未選択" entry comes first, then the two announced
    // melodies, then two further melody entries.
    EXPECT_EQ(update.fetchedEntries,
              (std::vector<std::string>{Sjis("未選択"), "ring1.mid", "ring2.mid", "melody1.mid",
                                        "melody2.mid"}));
    EXPECT_EQ(update.messages, std::vector<std::string>{Sjis("データの更新に成功しました")});

    const fs::path received = store / "received";
    const auto etc = ReadWholeFile(received / kIpclFile).value_or("<missing>");
    EXPECT_NE(etc.find("RingSound=1\r\n"), std::string::npos) << etc;
    EXPECT_NE(etc.find("RingSoundFile=ring1.mid\r\n"), std::string::npos) << etc;
    EXPECT_EQ(ReadWholeFile(received / "ring1.mid"), Binary(30720, 1));
    EXPECT_EQ(ReadWholeFile(received / "ring2.mid"), Binary(700, 2));
    // The end marker arrives as a file of 10 zero bytes.
    EXPECT_EQ(ReadWholeFile(received / "ELIF_DNE_ZZZZZZZZZZZZZZZZZZZZ"), std::string(10, '\0'));
    std::vector<std::string> stored;
    // Collects the simulator's pending output, so the STORED lines below are complete.
    sim.Drain(200);
    for (const QString& line : sim.lines()) {
        if (line.startsWith(QLatin1String("STORED "))) {
            stored.push_back(line.mid(7).toStdString());
        }
    }
    // The order matters: data file, then both melodies, then the end marker last.
    EXPECT_EQ(stored, (std::vector<std::string>{kIpclFile, "ring1.mid", "ring2.mid",
                                                "ELIF_DNE_ZZZZZZZZZZZZZZZZZZZZ"}));
    link.thread->End();
}

} // namespace
} // namespace kit
