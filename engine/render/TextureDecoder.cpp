/*
 * Registers a picture in the cache, then decodes it unless its texture is already uploaded or
 * holds pixels.
 */
#include "engine/render/TextureDecoder.h"

#include "engine/assets/TextureCache.h"
#include "engine/render/Image.h"

namespace pw {

bool decodeTextureInBackground(const std::string& file)
{
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return false;
    if (texture->isUploaded() || texture->hasPixels()) return true;
    Image image;
    if (!image.initWithImageFile(texture->getPath())) return false;
    // Sprites blend as premultiplied by default, so the pixels must be converted before they are
    // handed over.
    image.premultiplyAlpha();
    int w = image.getWidth(), h = image.getHeight();
    texture->setPixels(image.takeData(), w, h);
    return true;
}

} // namespace pw
