/*
 * Collects the diagram in two requests. Start resets the run and posts band 1. Each diagram result
 * stores that band's devices and station lists, then either posts band 2 or ends the run with both
 * bands' text. All state lives in the object, so each run must begin with Start.
 */
#include "skyvane/forms/diagram_run.h"

#include "common/text/cp932.h"
#include "skyvane/operations/skyvane_strings.h"

namespace skyvane {
namespace {

MessageBlockPtr Request(int band) {
    auto block = MessageBlock::make(code::kStartDiagram);
    block->request = DiagramRequest{band};
    return block;
}

const std::string& Explanation() {
    static const std::string text =
        kit::Sjis("＜説明＞\r\n"
                  "<主装置名>\r\n"
                  "    +--<IPｱﾄﾞﾚｽ>-<MACｱﾄﾞﾚｽ>-<ｼｽﾃﾑ名>-<無線ｱｸｾｽﾎﾟｲﾝﾄ>\r\n"
                  "        +--<IPｱﾄﾞﾚｽ>-<MACｱﾄﾞﾚｽ>-<ｼｽﾃﾑ名>-<無線ｽﾃｰｼｮﾝ>\r\n"
                  "            +--<***.***.***.***>-<MACｱﾄﾞﾚｽ>-<無線ｽﾃｰｼｮﾝ配下の端末>\r\n"
                  "        +--<IPｱﾄﾞﾚｽ>-<MACｱﾄﾞﾚｽ>-<ｼｽﾃﾑ名>-<IPｺｰﾄﾞﾚｽ電話機>\r\n"
                  "        +--<***.***.***.***>-<MACｱﾄﾞﾚｽ>-<無線LANｶｰﾄﾞ等>\r\n"
                  "\r\n"
                  "＜接続図(802.11a)＞\r\n");
    return text;
}

} // namespace

MessageBlockPtr DiagramRun::Start() {
    band_ = 1;
    bands_.clear();
    return Request(band_);
}

DiagramRun::Outcome DiagramRun::Failed(int message) {
    Outcome outcome;
    outcome.finished = true;
    outcome.message = message;
    // A cancel leaves shown unset, so the page keeps its earlier text; any other failure sets it
    // to an empty string.
    if (message != msg::kCancelled)
        outcome.shown = std::string();
    return outcome;
}

std::optional<DiagramRun::Outcome> DiagramRun::OnResult(const MessageBlock& result) {
    if (result.code != code::ResultOf(code::kStartDiagram))
        return std::nullopt;
    const bool served = result.ok;
    // A kCheckConnection failure does not end the run. The band is stored with the devices and
    // station lists its result carries.
    if (!served && result.messageId != msg::kCheckConnection)
        return Failed(result.messageId);
    // A band without an access point reads as one whose access points gave
    // no station list.
    const std::string& bandText = served ? result.text : SkyvaneStrings().Text(msg::kNoAccessPoint);
    bands_.push_back(
        DiagramBand{band_ == 2 ? Band::BG : Band::A, result.devices, result.stationLists});
    Outcome outcome;
    // Any band other than 2 is taken as the first, and it restarts text_ with the explanation.
    if (band_ != 2) {
        bandAServed_ = served;
        text_ = Explanation() + bandText;
        band_ = 2;
        outcome.next = Request(band_);
        return outcome;
    }
    // Band 2 also failed with kCheckConnection. The run fails even though both bands stay in
    // bands_.
    if (!served && !bandAServed_)
        return Failed(msg::kCheckConnection);
    text_ += kit::Sjis("\r\n＜接続図(802.11bg)＞\r\n") + bandText;
    outcome.finished = true;
    outcome.shown = text_;
    return outcome;
}

} // namespace skyvane
