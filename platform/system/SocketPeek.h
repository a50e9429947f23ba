#pragma once

namespace tarvi {

// Whether bytes wait unread on the connected socket with this descriptor: they have arrived at
// this computer but the program has not read them. Never blocks and takes nothing; false for a
// descriptor that is not a socket.
bool bytesWaiting(int descriptor);

}  // namespace tarvi
