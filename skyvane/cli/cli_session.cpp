#include "skyvane/cli/cli_session.h"

#include "skyvane/cli/encrypt_session.h"

namespace skyvane::cli {

std::unique_ptr<Session> MakeBatchSession(const Options& options, std::ostream& out,
                                          std::ostream& err, RandomWord random) {
    if (options.command == Options::Command::Encrypt)
        return std::make_unique<EncryptSession>(options.encrypt, out, err, std::move(random));
    return nullptr;
}

} // namespace skyvane::cli
