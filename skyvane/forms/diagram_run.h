#pragma once

// One run of the connection diagram page: band 802.11a, then band 802.11b/g,
// and the text the page shows once both are in (an explanation of the lines
// first). A band that no access point serves (106, as on a site with only
// single-band access points) is shown as one whose access points gave no
// station list; the run fails with 106 only when neither band has one. Any
// other failure of either band ends the run; the shown text is then emptied,
// except after a cancel, which keeps what was shown before.

#include "skyvane/forms/diagram_picture.h"
#include "skyvane/operations/message_block.h"

#include <optional>
#include <string>

namespace skyvane {

class DiagramRun {
public:
    // The request of the first band.
    MessageBlockPtr Start();

    struct Outcome {
        MessageBlockPtr next;             // the next band's request, to post
        bool finished = false;            // the run has ended: close the progress dialog
        std::optional<std::string> shown; // the page's new text (CP932, CR LF), if it changes
        int message = 0;                  // failure message to show
    };
    // A diagram result (10000208); std::nullopt for any other block.
    std::optional<Outcome> OnResult(const MessageBlock& result);

    // What the bands of a finished run were collected from (a band that no
    // access point serves is there without station lists), for the picture.
    const std::vector<DiagramBand>& Bands() const { return bands_; }

private:
    static Outcome Failed(int message);

    int band_ = 0; // the band being collected: 1 802.11a, 2 802.11b/g
    std::string text_;
    bool bandAServed_ = false; // some access point serves 802.11a
    std::vector<DiagramBand> bands_;
};

} // namespace skyvane
