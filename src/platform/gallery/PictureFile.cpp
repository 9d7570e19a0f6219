// Streaming PNG (libpng) and JPEG (libjpeg) decoding into a scaled-down picture, and writing both.
#include "platform/gallery/PictureFile.h"

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

// libpng and libjpeg report errors by longjmp. Every function below that calls setjmp keeps no
// object with a destructor of its own: the state, buffers and output live in the caller's frame and
// are reached by reference, so a jump out of the libraries skips nothing that needs cleaning up.

namespace moto {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Reads a PNG or JPEG file into an RGBA picture no larger than asked for, and writes such a
// picture back in either format. Reading checks the file and its first bytes, then hands it to the
// decoder for that format, which goes through header, size check, setup and rows. Each row is
// passed to a RowShrinker, which fills the picture as it goes. The libraries' errors jump back to
// the step that was running, which returns false; the caller then frees the library's state and
// turns the failure into a message. A stop flag is polled during decoding.
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

/// Averages blocks of `factor` × `factor` pixels as the rows arrive, so only one row of sums is held
/// besides the (small) result.
class RowShrinker {
public:
    // Sizes the output at once, rounding up so that leftover pixels get a block of their own: 10
    // pixels at factor 4 give 3 columns, the last averaging 2. The picture is held by reference
    // and must outlive the shrinker.
    RowShrinker(int width, int height, int factor, Picture& out)
        : width_(width), height_(height), factor_(factor), out_(out) {
        out.width = (width + factor - 1) / factor;
        out.height = (height + factor - 1) / factor;
        out.rgba.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4u, 0);
        if (factor > 1) sums_.assign(static_cast<std::size_t>(out.width) * 4u, 0);
    }

    // Takes the next source row, top to bottom, as width × 4 bytes. Sums build up per block and
    // channel until the block's last row arrives, then are averaged into one output row and
    // cleared for the next block.
    void add(const std::uint8_t* rgba) {
        // Rows beyond the height are ignored, as they would land past the end of the output.
        if (rows_ >= height_) return;
        const std::size_t outRow = static_cast<std::size_t>(out_.width) * 4u;
        // At factor 1 the row is copied as it is; the constructor allocates no sums for this case,
        // so the code below must not be reached.
        if (factor_ == 1) {
            std::memcpy(out_.rgba.data() + static_cast<std::size_t>(rows_) * outRow, rgba, outRow);
            ++rows_;
            return;
        }
        for (int x = 0; x < width_; ++x) {
            std::uint32_t* sum = &sums_[static_cast<std::size_t>(x / factor_) * 4u];
            const std::uint8_t* p = rgba + static_cast<std::size_t>(x) * 4u;
            sum[0] += p[0], sum[1] += p[1], sum[2] += p[2], sum[3] += p[3];
        }
        ++rows_;
        // The last block may be short, so the final row closes it too. With height 10 and factor
        // 4, output rows are written after source rows 4, 8 and 10.
        if (rows_ % factor_ != 0 && rows_ != height_) return;
        // Rows in the block just closed: for row 10 at factor 4 it is 9 % 4 + 1 = 2, and for row 8
        // it is 4.
        const int blockRows = (rows_ - 1) % factor_ + 1;
        std::uint8_t* out = out_.rgba.data() + static_cast<std::size_t>((rows_ - 1) / factor_) * outRow;
        for (int ox = 0; ox < out_.width; ++ox) {
            // The pixels really summed, which is fewer at the right and bottom edges; dividing by
            // the full block would darken those edges.
            const auto n = static_cast<std::uint32_t>(std::min(factor_, width_ - ox * factor_) * blockRows);
            for (std::size_t c = 0; c < 4; ++c) {
                std::uint32_t& sum = sums_[static_cast<std::size_t>(ox) * 4u + c];
                // Adding half the divisor rounds to nearest: a sum of 7 over 4 pixels gives 2, not
                // 1.
                out[static_cast<std::size_t>(ox) * 4u + c] = static_cast<std::uint8_t>((sum + n / 2) / n);
                sum = 0;
            }
        }
    }

    // Tells whether every source row arrived; the decoders count a picture with missing rows as
    // failed.
    bool complete() const { return rows_ == height_; }

private:
    int width_, height_, factor_;
    Picture& out_;
    // Four running sums (RGBA) per output column; empty at factor 1.
    std::vector<std::uint32_t> sums_;
    // Source rows taken so far, which also gives the output row being filled.
    int rows_ = 0;
};

// The smallest whole factor that brings the longer side within the limit, rounded up: 4000 pixels
// for a limit of 1024 give 5023 / 1024 = 4, so 1000 remain. Smaller pictures get 1, and a limit
// below 1 is taken as 1 to avoid dividing by zero.
int shrinkFactor(int width, int height, int maxDecodedSide) {
    const int side = std::max(width, height);
    const int target = std::max(maxDecodedSide, 1);
    return std::max(1, (side + target - 1) / target);
}

// One MB is counted as 1024 × 1024 bytes here, so 1572864 bytes read "1.5 MB".
std::string sizeText(std::uintmax_t bytes) {
    std::ostringstream s;
    s.precision(1);
    s << std::fixed << static_cast<double>(bytes) / (1024.0 * 1024.0) << " MB";
    return s.str();
}

std::string tooLarge(int width, int height, int maxSide) {
    return "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, larger than " + std::to_string(maxSide) + " x " + std::to_string(maxSide);
}

// ---- PNG ----

struct PngState {
    // Set before the first read, because pngRead follows this pointer without a null check.
    const std::atomic<bool>* stop = nullptr;
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Filled by pngError before it jumps; it lives here so that the text outlasts the jump.
    std::string message;
    int width = 0;
    int height = 0;
    // 1 for a plain picture, more for an interlaced one; pngTransforms sets it and readPng picks
    // the row loop by it.
    int passes = 1;
};

// libpng requires that an error handler does not return, so this one keeps the text and jumps to
// the setjmp armed last.
void pngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    state->message = message ? message : "unknown error";
    png_longjmp(png, 1);
}

// Warnings are dropped; without this handler libpng would print them to stderr.
void pngWarning(png_structp, png_const_charp) {}

// libpng asks for all its input here, which makes it the place to notice a stop request. Both a
// stop and a short read leave through png_error, so control does not come back to libpng with a
// partly filled buffer.
void pngRead(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    if (state->stop->load(std::memory_order_relaxed)) png_error(png, "stopped");
    if (std::fread(data, 1, length, state->file) != length)
        png_error(png, "the file ends before the picture does");
}

bool pngHeader(PngState& s) {
    // Each step arms its own setjmp, because a jump into a function that has already returned is
    // undefined. The first pass gives 0 and goes on; an error lands here again with a nonzero
    // value.
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_set_read_fn(s.png, &s, pngRead);
    // The limit is checked below with a clearer message than libpng's own.
    png_set_user_limits(s.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    // Caps the memory libpng may take for one chunk at 4 MiB, so a small file cannot ask for a
    // huge one.
    png_set_chunk_malloc_max(s.png, 4u << 20);
    png_read_info(s.png, s.info);
    // The cast to int holds because PNG sides stay below 2^31.
    s.width = static_cast<int>(png_get_image_width(s.png, s.info));
    s.height = static_cast<int>(png_get_image_height(s.png, s.info));
    return true;
}

// Must run after the header is read and before any row. The transforms take effect with
// png_read_update_info, so the row size is asked for only after that call.
bool pngTransforms(PngState& s) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    // Every kind of PNG becomes 8-bit RGBA.
    png_set_expand(s.png);
    png_set_strip_16(s.png);
    png_set_gray_to_rgb(s.png);
    // Pictures that have no alpha get an opaque one; an alpha channel already there is kept.
    png_set_add_alpha(s.png, 0xff, PNG_FILLER_AFTER);
    s.passes = png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    // The row buffers are sized as width × 4, so any other layout would write past them. The error
    // jumps to the setjmp above and the step returns false.
    if (png_get_rowbytes(s.png, s.info) != static_cast<png_size_t>(s.width) * 4u)
        png_error(s.png, "unexpected row layout");
    return true;
}

bool pngRows(PngState& s, std::uint8_t* row, RowShrinker& shrinker) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    for (int y = 0; y < s.height; ++y) {
        png_read_row(s.png, row, nullptr);
        shrinker.add(row);
    }
    return true;
}

// png_read_image runs all the passes over the same rows, so the whole image must stay in memory
// until it returns; only then can the rows be shrunk.
bool pngInterlacedRows(PngState& s, png_bytepp rows) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_read_image(s.png, rows);
    return true;
}

// Returns the picture, or null with the reason in error. The libpng structs are destroyed on every
// return path, which works with null members too.
std::shared_ptr<Picture> readPng(std::FILE* file, const PictureLimits& limits, const std::atomic<bool>& stop,
                                 std::string& error) {
    PngState s;
    s.stop = &stop;
    s.file = file;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, pngError, pngWarning);
    if (s.png) s.info = png_create_info_struct(s.png);
    if (!s.png || !s.info) {
        png_destroy_read_struct(&s.png, &s.info, nullptr);
        error = "out of memory";
        return nullptr;
    }
    auto picture = std::make_shared<Picture>();
    bool ok = pngHeader(s);
    // Checked before any pixel memory is taken, since the header alone decides how much would be
    // needed.
    if (ok && (s.width > limits.maxSide || s.height > limits.maxSide)) {
        error = tooLarge(s.width, s.height, limits.maxSide);
        png_destroy_read_struct(&s.png, &s.info, nullptr);
        return nullptr;
    }
    ok = ok && pngTransforms(s);
    if (ok) {
        RowShrinker shrinker(s.width, s.height, shrinkFactor(s.width, s.height, limits.maxDecodedSide),
                             *picture);
        const std::size_t rowBytes = static_cast<std::size_t>(s.width) * 4u;
        if (s.passes == 1) {
            std::vector<std::uint8_t> row(rowBytes);
            ok = pngRows(s, row.data(), shrinker);
        } else {
            // Interlaced pictures fill every row over seven passes, so they need the whole image
            // once; the side limit bounds it.
            std::vector<std::uint8_t> image(rowBytes * static_cast<std::size_t>(s.height));
            std::vector<png_bytep> rows(static_cast<std::size_t>(s.height));
            // libpng wants a pointer per row; they all lead into the one image buffer.
            for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = image.data() + y * rowBytes;
            ok = pngInterlacedRows(s, rows.data());
            if (ok) {
                for (png_bytep r : rows) shrinker.add(r);
            }
        }
        ok = ok && shrinker.complete();
    }
    png_destroy_read_struct(&s.png, &s.info, nullptr);
    // A stop surfaces as an ordinary libpng error, so the flag is checked first to avoid calling a
    // good file damaged. A picture finished before the stop was noticed is still returned.
    if (!ok && stop.load(std::memory_order_relaxed)) {
        error = "the decoding was stopped";
        return nullptr;
    }
    if (!ok) {
        error = "the PNG is damaged or cut short (" + s.message + ")";
        return nullptr;
    }
    return picture;
}

// ---- JPEG ----

struct JpegState {
    jpeg_error_mgr errors;  // first, so the library's error pointer leads back to the state
    jpeg_decompress_struct info;
    jpeg_progress_mgr progress;
    // Where errors land; each step arms it anew before it calls the library.
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    bool cmyk = false;
    // The highest scan number accepted; readJpeg copies it from the limits before decoding.
    int maxScans = 0;
    const std::atomic<bool>* stop = nullptr;
    /// Why the decode was given up when the file was not damaged.
    enum class GivenUp { No, TooManyScans, Stopped } givenUp = GivenUp::No;
};

// Replaces libjpeg's default handler, which would end the whole process. The text is formatted
// before the jump, while the error's code and parameters are still in place.
[[noreturn]] void jpegError(j_common_ptr info) {
    auto* state = reinterpret_cast<JpegState*>(info->err);
    info->err->format_message(info, state->message);
    std::longjmp(state->jump, 1);
}

// Raises an error of our own along the library's path, so it gets a message and a jump like any
// other. A setjmp of the running step must be armed.
[[noreturn]] void fail(JpegState& s, int code) {
    s.errors.msg_code = code;
    jpegError(reinterpret_cast<j_common_ptr>(&s.info));
}

// Called at every scan and every row of blocks while the scans are read: the place to refuse a
// file whose scans would keep the decoder busy for minutes, and to give up when asked to.
void jpegProgress(j_common_ptr info) {
    auto* state = reinterpret_cast<JpegState*>(info->err);
    // Scans count from 1, so a limit of 100 lets scan 100 through and gives up at scan 101.
    const bool tooMany = state->info.input_scan_number > state->maxScans;
    if (!tooMany && !state->stop->load(std::memory_order_relaxed)) return;
    // Records the reason instead of a message, because nothing is wrong with the data; readJpeg
    // looks at it before it reports damage.
    state->givenUp = tooMany ? JpegState::GivenUp::TooManyScans : JpegState::GivenUp::Stopped;
    std::longjmp(state->jump, 1);
}

// Warnings have a negative level. The two that mean missing data are turned into errors; other
// warnings and trace messages are dropped and the decode goes on.
void jpegMessage(j_common_ptr info, int level) {
    // A file that ends early still decodes, grey below the cut; that is a broken picture.
    const int code = info->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) jpegError(info);
}

bool jpegHeader(JpegState& s, std::FILE* file) {
    if (setjmp(s.jump)) return false;
    // Comes before the settings below, because it clears the struct and creates the memory
    // manager; only the error handler, set by the caller, survives it.
    jpeg_create_decompress(&s.info);
    s.info.mem->max_memory_to_use = 128L << 20;
    s.progress.progress_monitor = jpegProgress;
    s.info.progress = &s.progress;
    jpeg_stdio_src(&s.info, file);
    // TRUE makes a file that holds only tables, without an image, an error.
    jpeg_read_header(&s.info, TRUE);
    return true;
}

// Chooses output format and scale, which must be set between reading the header and starting the
// decompressor.
bool jpegStart(JpegState& s, int maxDecodedSide) {
    if (setjmp(s.jump)) return false;
    s.cmyk = s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK;
    // The library does not turn CMYK into RGB itself, so those files come out as CMYK and jpegRows
    // converts them. Either way a pixel takes four bytes, and one row buffer fits both.
    s.info.out_color_space = s.cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    // The library scales by eighths while it decodes; the rest is averaged afterwards.
    const int side = static_cast<int>(std::max(s.info.image_width, s.info.image_height));
    // Doubled only while the result stays at or above the wanted side. For 4000 pixels and a limit
    // of 1024 it stops at 2, as 4000 / 4 = 1000 would be too small; RowShrinker then takes the
    // 2000 down to 1000.
    unsigned denominator = 1;
    while (denominator < 8 && side / static_cast<int>(denominator * 2) >= maxDecodedSide) denominator *= 2;
    s.info.scale_num = 1;
    s.info.scale_denom = denominator;
    jpeg_start_decompress(&s.info);
    // The row buffer and RowShrinker count on four bytes per pixel.
    if (s.info.output_components != 4) fail(s, JERR_CONVERSION_NOTIMPL);
    return true;
}

bool jpegRows(JpegState& s, std::uint8_t* row, RowShrinker& shrinker) {
    if (setjmp(s.jump)) return false;
    JSAMPROW rows[1] = {row};
    // The library advances output_scanline with each row read, which is what ends this loop.
    while (s.info.output_scanline < s.info.output_height) {
        if (jpeg_read_scanlines(&s.info, rows, 1) != 1) fail(s, JERR_INPUT_EOF);
        if (s.cmyk) {
            // Adobe's CMYK JPEGs store the inks inverted: the value is already 255 − ink.
            const bool inverted = s.info.saw_Adobe_marker;
            for (JDIMENSION x = 0; x < s.info.output_width; ++x) {
                std::uint8_t* p = row + static_cast<std::size_t>(x) * 4u;
                const unsigned k = inverted ? p[3] : 255u - p[3];
                for (int c = 0; c < 3; ++c) {
                    const unsigned ink = inverted ? p[c] : 255u - p[c];
                    // Both factors are now light left over, not ink, so their product is the
                    // brightness: 200 with k = 128 gives 25600 / 255 = 100.
                    p[c] = static_cast<std::uint8_t>(ink * k / 255u);
                }
                // This byte held black until now; k was read before the loop, so it can become an
                // opaque alpha.
                p[3] = 255;
            }
        }
        shrinker.add(row);
    }
    return true;
}

// Returns the picture, or null with the reason in error. The error handlers go in before
// jpegHeader, since creating the decompressor can already fail.
std::shared_ptr<Picture> readJpeg(std::FILE* file, const PictureLimits& limits, const std::atomic<bool>& stop,
                                  std::string& error) {
    JpegState s;
    s.maxScans = limits.maxScans;
    s.stop = &stop;
    s.info.err = jpeg_std_error(&s.errors);
    s.errors.error_exit = jpegError;
    s.errors.emit_message = jpegMessage;
    auto picture = std::make_shared<Picture>();
    bool ok = jpegHeader(s, file);
    if (ok) {
        // The limit applies to the size stored in the file, before any scaling and before the
        // decoder sets up its buffers.
        const int width = static_cast<int>(s.info.image_width);
        const int height = static_cast<int>(s.info.image_height);
        if (width > limits.maxSide || height > limits.maxSide) {
            error = tooLarge(width, height, limits.maxSide);
            jpeg_destroy_decompress(&s.info);
            return nullptr;
        }
        ok = jpegStart(s, limits.maxDecodedSide);
    }
    if (ok) {
        // The size after the library's own scaling, known once jpegStart has run; the shrink
        // factor covers only what is left.
        const int width = static_cast<int>(s.info.output_width);
        const int height = static_cast<int>(s.info.output_height);
        RowShrinker shrinker(width, height, shrinkFactor(width, height, limits.maxDecodedSide), *picture);
        std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4u);
        ok = jpegRows(s, row.data(), shrinker) && shrinker.complete();
    }
    // Frees the library's memory whether the decode finished or was broken off, so
    // jpeg_finish_decompress is not needed.
    jpeg_destroy_decompress(&s.info);
    // Both given-up cases come before the damage check, because they jump without filling in the
    // message.
    if (s.givenUp == JpegState::GivenUp::TooManyScans) {
        error = "the JPEG has more than " + std::to_string(limits.maxScans) +
                " scans, more than any camera writes, and could take minutes to decode";
        return nullptr;
    }
    if (s.givenUp == JpegState::GivenUp::Stopped) {
        error = "the decoding was stopped";
        return nullptr;
    }
    if (!ok) {
        error = std::string("the JPEG is damaged or cut short (") + s.message + ")";
        return nullptr;
    }
    return picture;
}

// ---- writing ----

struct PngWriteState {
    std::string message;
};

// The writing counterpart of pngError; the error pointer leads to a different state type here, so
// the two handlers cannot be swapped.
void pngWriteError(png_structp png, png_const_charp message) {
    static_cast<PngWriteState*>(png_get_error_ptr(png))->message = message ? message : "unknown error";
    png_longjmp(png, 1);
}

// Writes 8-bit RGBA rows from top to bottom. The pixels must lie packed, width × 4 bytes per row
// with no padding.
bool writePngRows(png_structp png, png_infop info, std::FILE* file, const Picture& picture) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
                 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4u;
    for (int y = 0; y < picture.height; ++y) {
        png_write_row(png,
                      const_cast<png_bytep>(picture.rgba.data() + static_cast<std::size_t>(y) * rowBytes));
    }
    png_write_end(png, nullptr);
    return true;
}

// Uses the state only for its error handler and jump target; the compressor itself is the
// caller's, who destroys it even after a jump.
bool writeJpegRows(JpegState& s, jpeg_compress_struct& info, std::FILE* file, const Picture& picture) {
    if (setjmp(s.jump)) return false;
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(picture.width);
    info.image_height = static_cast<JDIMENSION>(picture.height);
    info.input_components = 4;
    // The alpha byte is skipped, as JPEG has no transparency. The color space must be set before
    // jpeg_set_defaults, which chooses the file's own from it.
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4u;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row[1] = {const_cast<JSAMPROW>(picture.rgba.data() + info.next_scanline * rowBytes)};
        jpeg_write_scanlines(&info, row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

}  // namespace

std::shared_ptr<Picture> PictureFile::read(const std::filesystem::path& file, std::string& error,
                                           const PictureLimits& limits) {
    // Stays false, so this overload cannot be stopped; being static, it is there for as long as a
    // decoder may look at it.
    static const std::atomic<bool> never{false};
    return read(file, error, limits, never);
}

std::shared_ptr<Picture> PictureFile::read(const std::filesystem::path& file, std::string& error,
                                           const PictureLimits& limits, const std::atomic<bool>& stop) {
    std::error_code ec;
    // Follows symbolic links, so a link to a picture is accepted. The type is checked before
    // opening because opening a pipe could block until something writes to it.
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) {
        error = "there is no such file";
        return nullptr;
    }
    if (std::filesystem::is_directory(status)) {
        error = "it is a folder, not a picture";
        return nullptr;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "it is not a regular file";
        return nullptr;
    }
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "its size cannot be read (" + ec.message() + ")";
        return nullptr;
    }
    if (bytes == 0) {
        error = "the file is empty";
        return nullptr;
    }
    if (bytes > limits.maxFileBytes) {
        error = "the file is " + sizeText(bytes) + ", more than the " + sizeText(limits.maxFileBytes) +
                " a picture may have";
        return nullptr;
    }
    // Closes the file on every return below; the decoders only borrow the handle.
    File handle(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!handle) {
        error = std::string("it cannot be opened (") + std::strerror(errno) + ")";
        return nullptr;
    }
    unsigned char magic[8] = {};
    const std::size_t got = std::fread(magic, 1, sizeof magic, handle.get());
    // The decoders read the signature themselves, so they must start from the first byte again.
    std::rewind(handle.get());
    // The content decides the format, not the extension, so a PNG named .jpg is still read as a
    // PNG.
    if (got == sizeof magic && std::memcmp(magic, kPngSignature, sizeof magic) == 0)
        return readPng(handle.get(), limits, stop, error);
    if (got >= 3 && magic[0] == 0xff && magic[1] == 0xd8 && magic[2] == 0xff)
        return readJpeg(handle.get(), limits, stop, error);
    error = "it is neither a PNG nor a JPEG picture";
    return nullptr;
}

bool PictureFile::write(const std::filesystem::path& file, const Picture& picture, std::string& error) {
    // Comes before the file is opened, because opening for writing empties a file that is already
    // there.
    if (!picture.valid()) {
        error = "no picture to write";
        return false;
    }
    std::error_code ec;
    // The result is not looked at: if the folder could not be made, the fopen below fails and
    // reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    File handle(std::fopen(file.c_str(), "wb"), &std::fclose);
    if (!handle) {
        error = "cannot write " + file.string() + " (" + std::strerror(errno) + ")";
        return false;
    }
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    bool ok = false;
    // Only these two extensions, in any case, give a JPEG; every other name, even one without an
    // extension, gets PNG data.
    if (extension == ".jpg" || extension == ".jpeg") {
        JpegState s;
        // Zeroed, and given its error handler before anything else, so that jpeg_destroy_compress
        // works even when creating the compressor fails.
        jpeg_compress_struct info{};
        info.err = jpeg_std_error(&s.errors);
        s.errors.error_exit = jpegError;
        ok = writeJpegRows(s, info, handle.get(), picture);
        jpeg_destroy_compress(&info);
        if (!ok) error = std::string("cannot write the JPEG (") + s.message + ")";
    } else {
        PngWriteState s;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, pngWriteError, pngWarning);
        png_infop info = png ? png_create_info_struct(png) : nullptr;
        // A failed allocation skips the writing; the destroy call below accepts null pointers.
        ok = png && info && writePngRows(png, info, handle.get(), picture);
        png_destroy_write_struct(&png, &info);
        if (!ok) error = "cannot write the PNG (" + s.message + ")";
    }
    // Data may still sit in the stream's buffer. Flushing brings out a full disk while it can
    // still be reported, as the closing handle drops the result of fclose.
    if (ok && std::fflush(handle.get()) != 0) {
        error = "cannot write " + file.string();
        ok = false;
    }
    return ok;
}

}  // namespace moto
