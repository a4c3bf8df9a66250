// Decoding pictures away from the main thread: the preload thread calls this for
// the pictures a screen will need, so that the main thread only uploads them.
#pragma once

#include <string>

namespace pw {

// Registers the picture in the texture cache and decodes its pixels onto the
// texture; false when the file is missing or cannot be decoded. Any thread.
bool decodeTextureInBackground(const std::string& file);

} // namespace pw
