/*
 * Turns a DrawList into OpenGL ES 2 calls, batch by batch. For each batch, render picks a program,
 * brings the texture up to date, sets the clip and draws the batch's share of one running array of
 * quads. Textures reach the driver lazily: upload creates them on first use and afterwards sends
 * only the patches added since. The built-in programs, the blending and the pixel alignment are
 * set up once in the constructor, while custom programs are linked when a batch first needs them.
 */
#include "engine/backend/renderer.h"

#include <GLES2/gl2.h>
#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "engine/core/faults.h"

namespace engine {
namespace {

/// As many as 16-bit indices reach.
constexpr size_t kMaxQuadsPerCall = 65536 / 4;

// The values double as attribute slots. linkProgram binds the same three in each program, so the
// constructor can enable them once and drawQuads need not know which program is in use.
enum Attribute { kPosition, kTexCoord, kColor };

constexpr const char* kVertexShader = R"(
    attribute vec2 a_position;
    attribute vec2 a_texCoord;
    attribute vec4 a_color;
    uniform mat4 u_projection;
    varying vec2 v_texCoord;
    varying vec4 v_color;
    void main() {
        gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
        v_texCoord = a_texCoord;
        v_color = a_color;
    })";

// The ending runs after the texture and vertex colours are multiplied, and may change color or
// discard the fragment. Doubled braces are fmt's escape for single ones.
std::string fragmentShader(std::string_view ending) {
    return fmt::format(R"(
        precision highp float;
        uniform sampler2D u_texture0;
        varying vec2 v_texCoord;
        varying vec4 v_color;
        void main() {{
            vec4 color = texture2D(u_texture0, v_texCoord) * v_color;
            {}
            gl_FragColor = color;
        }})",
                       ending);
}

// The compile status is not read here: a source that does not compile makes the link fail, and
// linkProgram reports that. Deleting the shader only marks it, since the program keeps it while it
// is attached.
void attachShader(GLuint program, GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
}

GLuint linkProgram(const std::string& vertexSource, const std::string& fragmentSource) {
    const GLuint program = glCreateProgram();
    attachShader(program, GL_VERTEX_SHADER, vertexSource);
    attachShader(program, GL_FRAGMENT_SHADER, fragmentSource);
    // Slots take effect at the next link, so they are bound before glLinkProgram.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glBindAttribLocation(program, kColor, "a_color");
    glLinkProgram(program);

    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[512] = "";
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw Error(fmt::format("the shader does not build: {}", log));
    }

    // Listed column by column, as GL reads it. Design x = 0 lands on -1 and x = kDesignSize.width
    // on 2 - 1 = 1, and y likewise, with y pointing up.
    constexpr float kProjection[4][4] = {
        {2 / kDesignSize.width, 0, 0, 0}, {0, 2 / kDesignSize.height, 0, 0}, {0, 0, 1, 0}, {-1, -1, 0, 1}};
    // glUniform writes to the program in use. The value then stays with that program, so the
    // projection is set just this once.
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "u_projection"), 1, GL_FALSE, &kProjection[0][0]);
    return program;
}

/// The format in which the driver keeps a texture's pixels.
GLenum formatOf(Texture::Tones tones) {
    return tones == Texture::Tones::White ? GL_LUMINANCE_ALPHA : GL_RGBA;
}

size_t bytesPerPixel(GLenum format) {
    return format == GL_LUMINANCE_ALPHA ? 2 : sizeof(Pixel);
}

/// Writes the pixels into the bound texture from (x, y). White ones go as their level and coverage.
void write(GLenum format, int x, int y, const Image& image) {
    if (format == GL_RGBA) {
        return glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                               image.pixels.data());
    }
    // Only red is sent as the level, which relies on red, green and blue being equal. Sampling a
    // luminance-alpha texture gives the level back in all three channels.
    std::vector<std::uint8_t> pairs;
    pairs.reserve(image.pixels.size() * 2);
    for (const Pixel pixel : image.pixels) pairs.insert(pairs.end(), {pixel.r, pixel.a});
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, image.width, image.height, format, GL_UNSIGNED_BYTE, pairs.data());
}

/// Clears the bound texture a band of rows at a time, so that a large one needs no blank picture of its own size.
void clearTexture(GLenum format, int width, int height) {
    constexpr size_t kBandBytes = size_t{256} << 10;
    const size_t rowBytes = size_t(width) * bytesPerPixel(format);
    // At four bytes a pixel, a row of 2048 takes 8192 bytes, so a band is 262144 / 8192 = 32 rows.
    // A row wider than the band still gets 1. The height must be at least 1 for the clamp to be
    // valid.
    const int rows = std::clamp(static_cast<int>(kBandBytes / rowBytes), 1, height);
    const std::vector<std::uint8_t> blank(rowBytes * rows, 0);
    for (int y = 0; y < height; y += rows) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, width, std::min(rows, height - y), format, GL_UNSIGNED_BYTE,
                        blank.data());
    }
}

GLuint createTexture(Size size, GLenum format, bool cleared) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The default minifying filter wants mipmaps, which are not made here, and ES 2 samples sizes
    // that are not powers of two only with clamped edges.
    for (const GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER}) {
        glTexParameteri(GL_TEXTURE_2D, filter, GL_LINEAR);
    }
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, axis, GL_CLAMP_TO_EDGE);
    const int width = size.width, height = size.height;
    // Without data the contents are undefined, hence the clearing when the caller asks for it.
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, GL_UNSIGNED_BYTE, nullptr);
    if (cleared) clearTexture(format, width, height);
    return name;
}

}  // namespace

Renderer::Renderer()
    : white_(Image{1, 1, {{255, 255, 255, 255}}}),
      plainProgram_(linkProgram(kVertexShader, fragmentShader(""))),
      greyProgram_(linkProgram(kVertexShader, fragmentShader("color.rgb = vec3(dot(color.rgb, vec3(.3, .55, .1)));"))),
      stencilProgram_(linkProgram(kVertexShader, fragmentShader("if (color.a < 0.5) discard;"))) {
    for (size_t quad = 0; quad < kMaxQuadsPerCall; ++quad) {
        // Two triangles share the corners 0 and 2. Quad 1 gives 4, 5, 6, 4, 6, 7, and the last
        // quad, 16383, ends at index 65535.
        for (const int corner : {0, 1, 2, 0, 2, 3}) indices_.push_back(quad * 4 + corner);
    }
    for (const Attribute attribute : {kPosition, kTexCoord, kColor}) glEnableVertexAttribArray(attribute);
    glEnable(GL_BLEND);
    // The source factor of one expects colours already multiplied by their alpha, as
    // Image::decodePng leaves them. Multiplying again here would darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Rows of two-byte pixels need not fill whole words.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

void Renderer::render(const DrawList& list, int width, int height) {
    glViewport(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    // glClear obeys the scissor box and the colour mask, so the default clip first replaces
    // whatever the last batch of the previous frame left.
    applyClip({}, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    const DrawList::Quad* quads = list.quads().data();
    for (const DrawList::Batch& batch : list.batches()) {
        // Comes before the bind below, because a custom shader works on texture unit 1 and then
        // switches back to unit 0.
        useProgram(batch);
        glBindTexture(GL_TEXTURE_2D, upload(batch.texture ? *batch.texture : white_));
        applyClip(batch.clip, width, height);
        drawQuads(quads, batch.quadCount);
        // A batch stores only a count, so the batches must be walked in the order in which their
        // quads were added.
        quads += batch.quadCount;
    }
}

unsigned Renderer::upload(const Texture& texture) {
    if (!texture.uploaded_) {
        const bool isWhole = texture.patches_.size() == 1 && texture.patches_[0].image.width == texture.size().width;
        // The driver lets go of its copy as soon as the texture dies, not at the next frame: a screen that replaces
        // another then does not hold the pictures of both.
        const auto release = [alive = std::weak_ptr(alive_)](const unsigned* name) {
            if (!alive.expired()) glDeleteTextures(1, name);
            delete name;
        };
        texture.uploaded_.reset(new unsigned(createTexture(texture.size(), formatOf(texture.tones()), !isWhole)),
                                release);
    }
    // The exchange empties the list, so each patch is sent once. Where patches overlap, the later
    // one wins.
    for (const auto& [x, y, image] : std::exchange(texture.patches_, {})) {
        glBindTexture(GL_TEXTURE_2D, *texture.uploaded_);
        write(formatOf(texture.tones()), x, y, image);
    }
    return *texture.uploaded_;
}

void Renderer::useProgram(const DrawList::Batch& batch) {
    // Writing a stencil shape takes precedence over a custom shader and grey: only coverage
    // matters, and fragments with an alpha under 0.5 are discarded and leave the stencil
    // untouched.
    if (batch.clip.stencil == DrawList::Stencil::Write) return glUseProgram(stencilProgram_);
    if (!batch.shader) return glUseProgram(batch.grey ? greyProgram_ : plainProgram_);

    const Shader& shader = *batch.shader;
    // A program that does not build is reported once and then drawn plainly.
    const auto [entry, isNew] = customPrograms_.try_emplace(shader.name, plainProgram_);
    if (isNew) {
        trap([&] {
            entry->second =
                naming(shader.name, [&] { return linkProgram(shader.vertexSource, shader.fragmentSource); });
        });
    }
    glUseProgram(entry->second);
    // Points the sampler at unit 1. Where the program has no such uniform the location is -1,
    // which GL ignores.
    glUniform1i(glGetUniformLocation(entry->second, shader.secondUniform.c_str()), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, upload(*shader.secondTexture));
    glActiveTexture(GL_TEXTURE0);
}

void Renderer::applyClip(const DrawList::Clip& clip, int width, int height) const {
    const auto x = [&](double design) { return std::lround(design * width / kDesignSize.width); };
    const auto y = [&](double design) { return std::lround(design * height / kDesignSize.height); };
    const Rect& area = clip.area;
    // Edges are rounded rather than widths, so that neighbours meet exactly. At a scale of 1.5, an
    // area from 1 to 4 covers pixels 2 to 6 and the next one starts at 6; a rounded width of 4.5
    // would overlap it by one.
    glScissor(x(area.left()), y(area.bottom()), x(area.right()) - x(area.left()), y(area.top()) - y(area.bottom()));

    using enum DrawList::Stencil;
    const bool shows = clip.stencil != Write;
    // Set before the early return below, since an unclipped batch must also turn colour back on
    // after a shape was written.
    glColorMask(shows, shows, shows, shows);
    if (clip.stencil == Off) return glDisable(GL_STENCIL_TEST);
    glEnable(GL_STENCIL_TEST);
    // Write stores the shape's number in the stencil; Inside draws where that number stands, and
    // the remaining mode where it does not. After a shape 3 is written, Inside with 3 shows only
    // its pixels. Cleared pixels hold 0.
    glStencilFunc(clip.stencil == Write    ? GL_ALWAYS
                  : clip.stencil == Inside ? GL_EQUAL
                                           : GL_NOTEQUAL,
                  clip.shape, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, shows ? GL_KEEP : GL_REPLACE);
}

void Renderer::drawQuads(const DrawList::Quad* quads, size_t count) const {
    // Each call's indices start from 0 again, so the pointers move on to the next run: 40000 quads
    // go as 16384, 16384 and 7232. They point straight into the list's memory, which must stay put
    // until the draw call returns.
    for (size_t done = 0; done < count; done += kMaxQuadsPerCall) {
        const DrawList::Vertex& first = quads[done][0];
        glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof first, &first.x);
        glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof first, &first.u);
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof first, &first.color);
        glDrawElements(GL_TRIANGLES, std::min(count - done, kMaxQuadsPerCall) * 6, GL_UNSIGNED_SHORT, indices_.data());
    }
}

Image Renderer::readPixels(int width, int height) const {
    Image image = Image::blank(width, height);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL returns the bottom row first and an Image starts at the top. Of 5 rows, 0 and 4 change
    // places, then 1 and 3, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(&image.at(0, y), &image.at(0, y) + width, &image.at(0, height - 1 - y));
    }
    return image;
}

}  // namespace engine
