#include "skyvane/cli/cli_session.h"

#include "skyvane/cli/encrypt_session.h"

#include <algorithm>

namespace skyvane::cli {

std::unique_ptr<Session> MakeBatchSession(const Options& options, std::ostream& out,
                                          std::ostream& err, RandomWord random) {
    if (options.command == Options::Command::Encrypt)
        return std::make_unique<EncryptSession>(options.encrypt, out, err, std::move(random),
                                                std::max<std::size_t>(options.parallel, 1));
    return nullptr;
}

} // namespace skyvane::cli
