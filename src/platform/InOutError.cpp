/*
 * Builds the InOutError message for a failed file operation from its system error number.
 */
#include "platform/InOutError.h"

#include <cstring>

namespace tagvane {

InOutError InOutError::fromErrno(const std::string &operation, const std::string &path, int err) {
    return InOutError("Cannot " + operation + " file \"" + path + "\": " + std::strerror(err));
}

} // namespace tagvane
