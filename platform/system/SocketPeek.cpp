/*
 * Peeks at one byte; a closed peer (0) or an error (-1) gives false.
 */
#include "platform/system/SocketPeek.h"

#include <sys/socket.h>

namespace tarvi {

bool bytesWaiting(int descriptor) {
    if (descriptor < 0) return false;
    char byte = 0;
    return ::recv(descriptor, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

}  // namespace tarvi
