#include "engine/graphics/image.h"

#include <SDL_image.h>
#include <fmt/core.h>

#include "engine/core/faults.h"

namespace engine {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

void startPngLibrary() {
    [[maybe_unused]] static const int once = IMG_Init(IMG_INIT_PNG);
    // SDL keeps an error text per thread, and frees it unasked only for the threads that it started itself.
    thread_local struct Cleanup {
        ~Cleanup() { SDL_TLSCleanup(); }
    } cleanup;
}

}  // namespace

Image Image::decodePng(std::string_view bytes) {
    startPngLibrary();
    const Surface decoded(IMG_LoadTyped_RW(SDL_RWFromConstMem(bytes.data(), bytes.size()), 1, "PNG"), SDL_FreeSurface);
    const Surface argb(decoded ? SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0) : nullptr,
                       SDL_FreeSurface);
    if (!argb) throw Error(fmt::format("no readable picture ({})", SDL_GetError()));

    Image image = blank(argb->w, argb->h);
    SDL_PremultiplyAlpha(argb->w, argb->h, SDL_PIXELFORMAT_ARGB8888, argb->pixels, argb->pitch,
                         SDL_PIXELFORMAT_ARGB8888, argb->pixels, argb->pitch);
    SDL_ConvertPixels(argb->w, argb->h, SDL_PIXELFORMAT_ARGB8888, argb->pixels, argb->pitch, SDL_PIXELFORMAT_RGBA32,
                      image.pixels.data(), image.width * sizeof(Pixel));
    return image;
}

void Image::savePng(const std::filesystem::path& path) const {
    startPngLibrary();
    const Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(pixels.data()), width, height, 32,
                                                             width * sizeof(Pixel), SDL_PIXELFORMAT_RGBA32),
                          SDL_FreeSurface);
    if (!surface || IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        throw Error(fmt::format("{}: {}", path.string(), SDL_GetError()));
    }
}

}  // namespace engine
