// Anti-aliased text through FreeType.
#include "core.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <vector>

namespace ag {

namespace {
// The code points of UTF-8 text; a byte that does not start a well-formed
// sequence stands for itself.
std::vector<FT_ULong> codePoints(const std::string& text)
{
    std::vector<FT_ULong> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = text[i];
        // The lead byte sets how many continuation bytes follow: 0xF0 and up takes three, 0xE0
        // two, 0xC0 one; ASCII and stray bytes 0x80 to 0xBF take none and pass through as they
        // are.
        const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // Masks off the length marker to keep the payload bits; for example 0xC3 0xA9 gives 0xC3 &
        // 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
        FT_ULong cp = extra ? (c & (0x3F >> extra)) : c;
        bool ok = i + extra < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const unsigned char n = text[i + k];
            ok = (n & 0xC0) == 0x80;
            cp = (cp << 6) | (n & 0x3F);
        }
        // On failure only the lead byte is consumed, so the bytes after it are decoded again on
        // their own.
        if (!ok) {
            out.push_back(c);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}
}  // namespace

bool renderTextMask(const std::string& fontPath, const std::string& text, int pixelHeight, float cx, float baselineY,
                    Field& mask, float tracking)
{
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) return false;
    FT_Face face;
    if (FT_New_Face(lib, fontPath.c_str(), 0, &face)) {
        FT_Done_FreeType(lib);
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelHeight));
    const bool kerning = FT_HAS_KERNING(face);

    // First pass measures the advance so the line can be centred.
    auto layout = [&](bool draw, float startX) {
        float pen = startX;
        FT_UInt prev = 0;
        for (FT_ULong ch : codePoints(text)) {
            FT_UInt gi = FT_Get_Char_Index(face, ch);
            // Kerning applies only between two glyphs the face has; index 0 means the face lacks
            // the character.
            if (kerning && prev && gi) {
                FT_Vector k;
                FT_Get_Kerning(face, prev, gi, FT_KERNING_DEFAULT, &k);
                // FreeType distances are 26.6 fixed point, hence the division by 64.
                pen += float(k.x) / 64.f;
            }
            // A glyph that fails to load adds no advance and does not become the kerning
            // predecessor.
            if (FT_Load_Glyph(face, gi, FT_LOAD_DEFAULT)) continue;
            if (draw) {
                FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
                const FT_Bitmap& bm = face->glyph->bitmap;
                int left = int(std::lround(pen)) + face->glyph->bitmap_left;
                int top = int(std::lround(baselineY)) - face->glyph->bitmap_top;  // from picture top
                for (unsigned r = 0; r < bm.rows; ++r)
                    for (unsigned c = 0; c < bm.width; ++c) {
                        int x = left + int(c);
                        int yTop = top + int(r);
                        int y = mask.h - 1 - yTop;  // the mask is stored bottom-up
                        if (x < 0 || y < 0 || x >= mask.w || y >= mask.h) continue;
                        float a = bm.buffer[r * bm.pitch + c] / 255.f;
                        // Taking the maximum keeps overlapping glyph edges from summing.
                        mask.at(x, y) = std::max(mask.at(x, y), a);
                    }
            }
            pen += float(face->glyph->advance.x) / 64.f + tracking;
            prev = gi;
        }
        // Tracking follows every glyph, so the trailing share is removed: two glyphs advancing 10
        // px with tracking 2 end the pen at 24 and report 22.
        return pen - startX - tracking;
    };
    float width = layout(false, 0.f);
    // The drawing pass starts half the measured width left of cx, so the line is centred on cx.
    layout(true, cx - width * 0.5f);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return true;
}

}  // namespace ag
