/*
 * Turns the running scene into a PNG in three steps: the left-out nodes are hidden, the scene is
 * drawn into an off-screen texture, and the pixels are written under a file name not yet taken.
 * Failure travels as an empty value, an empty Image from the drawing and an empty path from the
 * naming or writing. Visibility is put back before the file is written, so a failed write cannot
 * leave a node hidden.
 */
#include "ui/ScreenShot.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "persistence/UserDataManager.h"

namespace pw {

namespace {

// At most this many shots share one second's name.
constexpr int kMaxSameSecond = 1000;

} // namespace

std::string ScreenShot::freePathFor(const std::string& stamp)
{
    const FileUtils& files = FileUtils::getInstance();
    const std::string folder = files.getWritablePath() + kFolder;
    // The first try is the bare stamp, the second ends in "-2", the last in "-1000"; with all of
    // them taken the result is empty.
    for (int n = 1; n <= kMaxSameSecond; ++n) {
        const std::string path = folder + stamp + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".png";
        if (!files.isFileExist(path)) return path;
    }
    return {};
}

Image ScreenShot::capture(const std::vector<Node*>& nodes, const Rect& area, const Size& pixels)
{
    if (!GLRenderer::getCurrent() || pixels.width < 1.0f || pixels.height < 1.0f) return {};
    RenderTexture* target = RenderTexture::create(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
    if (!target) return {};
    target->setVirtualViewport(area);
    target->beginWithClear(Color4F{0.0f, 0.0f, 0.0f, 1.0f});
    // Drawn in list order, so a later node covers an earlier one.
    for (Node* node : nodes) target->render(node);
    target->end();
    // Opaque whatever alpha the drawing left behind.
    std::vector<std::uint8_t> data = target->newImage().takeData();
    // Four bytes a pixel with alpha last: indices 3, 7, 11 and so on.
    for (std::size_t i = 3; i < data.size(); i += 4) data[i] = 255;
    return Image(target->getPixelsWide(), target->getPixelsHigh(), std::move(data), false);
}

std::string ScreenShot::save(const Image& picture)
{
    if (picture.isEmpty()) return {};
    const FileUtils& files = FileUtils::getInstance();
    if (!files.createDirectory(files.getWritablePath() + kFolder)) {
        logWarning("screenshot: cannot create " + files.getWritablePath() + kFolder);
        return {};
    }
    const std::string path = freePathFor(UserDataManager::getInstance().getSeam().getLocalTimeString());
    if (path.empty()) {
        logWarning("screenshot: too many pictures in one second");
        return {};
    }
    if (!picture.saveToPNG(path)) return {};
    logInfo("screenshot: " + path);
    return path;
}

std::string ScreenShot::saveRunningScene(const std::vector<Node*>& leftOut)
{
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene || !GLRenderer::getCurrent()) {
        logWarning("screenshot: there is no screen to take a picture of");
        return {};
    }
    // One entry for each node in leftOut, null ones included, so that the same index fits both
    // lists when visibility is restored. A node that was already hidden stays hidden afterwards.
    std::vector<bool> shown;
    for (Node* node : leftOut) {
        shown.push_back(node && node->isVisible());
        if (node) node->setVisible(false);
    }
    // The picture has the window's pixels over the visible part of the scene.
    const Image picture = capture({scene}, Rect{director->getVisibleOrigin(), director->getVisibleSize()},
                                  director->getView().getFrameSize());
    for (std::size_t i = 0; i < leftOut.size(); ++i) {
        if (leftOut[i]) leftOut[i]->setVisible(shown[i]);
    }
    return save(picture);
}

} // namespace pw
