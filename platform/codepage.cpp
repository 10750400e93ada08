#include "platform/codepage.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

constexpr char16_t kQuestionMark = u'?';

bool is_unconvertible(UConverterCallbackReason reason) {
  return reason == UCNV_UNASSIGNED || reason == UCNV_ILLEGAL || reason == UCNV_IRREGULAR;
}

// 936 decoding: the bytes reaching ICU are already well formed; anything it still cannot map becomes "?".
void decode_as_question_mark(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                             UConverterCallbackReason reason, UErrorCode* error) {
  if (!is_unconvertible(reason)) return;
  *error = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &kQuestionMark, 1, 0, error);
}

// 936 encoding: one "?" for each UTF-16 unit of a character without a code.
void encode_as_question_marks(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t length, UChar32,
                              UConverterCallbackReason reason, UErrorCode* error) {
  if (!is_unconvertible(reason)) return;
  *error = U_ZERO_ERROR;
  const std::string marks(static_cast<std::size_t>(std::max(length, 1)), '?');
  ucnv_cbFromUWriteBytes(args, marks.data(), static_cast<int32_t>(marks.size()), 0, error);
}

bool is_gbk(unsigned code_page) { return code_page == kCpAnsi || code_page == kCpGbk; }

// A converter for a supported code page, or none. Fallback (look-alike) mappings stay off.
Converter open_converter(unsigned code_page) {
  const char* name = is_gbk(code_page) ? "windows-936-2000" : code_page == kCpUtf8 ? "UTF-8" : nullptr;
  if (!name) return nullptr;
  UErrorCode error = U_ZERO_ERROR;
  Converter converter(ucnv_open(name, &error));
  if (U_FAILURE(error)) return nullptr;
  if (is_gbk(code_page)) {
    ucnv_setToUCallBack(converter.get(), decode_as_question_mark, nullptr, nullptr, nullptr, &error);
    ucnv_setFromUCallBack(converter.get(), encode_as_question_marks, nullptr, nullptr, nullptr, &error);
    if (U_FAILURE(error)) return nullptr;
  }
  return converter;
}

bool is_gbk_lead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool is_gbk_trail(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// The source with every malformed 936 sequence replaced by "?": a lead byte and a non-zero byte that cannot trail
// it become one "?", a lead byte at the end or before a zero byte becomes one "?". ICU would instead report the lead
// byte alone and decode the byte after it as a character of its own.
std::string well_formed_gbk(const char* src, std::size_t length) {
  std::string out;
  out.reserve(length);
  for (std::size_t i = 0; i < length;) {
    const auto b = static_cast<unsigned char>(src[i]);
    if (!is_gbk_lead(b)) {
      out.push_back(src[i++]);
      continue;
    }
    const bool has_next = i + 1 < length && src[i + 1] != '\0';
    if (has_next && is_gbk_trail(static_cast<unsigned char>(src[i + 1]))) {
      out.append(src + i, 2);
    } else {
      out.push_back('?');
    }
    i += has_next ? 2 : 1;
  }
  return out;
}

// A whole conversion by one ICU step function (ucnv_toUnicode or ucnv_fromUnicode), chunk by chunk, so that any
// length is handled without a worst-case buffer.
constexpr std::size_t kChunk = 16384;

template <typename In, typename Out, typename Step>
bool convert_all(UConverter* converter, Step step, const In* src, std::size_t length, std::basic_string<Out>& out) {
  const In* in = src;
  Out chunk[kChunk];
  UErrorCode error;
  do {
    error = U_ZERO_ERROR;
    Out* target = chunk;
    step(converter, &target, chunk + kChunk, &in, src + length, nullptr, true, &error);
    out.append(chunk, static_cast<std::size_t>(target - chunk));
  } while (error == U_BUFFER_OVERFLOW_ERROR);
  return U_SUCCESS(error);
}

// Measures or delivers a converted result: the size written (or needed), 0 when it does not fit or is too long.
template <typename Unit>
int deliver(const std::basic_string<Unit>& converted, Unit* dst, int dst_size) {
  if (converted.size() > static_cast<std::size_t>(INT_MAX)) return 0;
  const int size = static_cast<int>(converted.size());
  if (dst_size == 0) return size;
  const int fitting = std::min(size, dst_size);
  std::memcpy(dst, converted.data(), static_cast<std::size_t>(fitting) * sizeof(Unit));
  return fitting == size ? size : 0;
}

bool valid_call(unsigned flags, const void* src, int src_len, const void* dst, int dst_size) {
  return flags == 0 && src && (src_len > 0 || src_len == -1) && dst_size >= 0 && (dst || dst_size == 0);
}

}  // namespace

int multi_byte_to_wide_char(unsigned code_page, unsigned flags, const char* src, int src_len, char16_t* dst,
                            int dst_units) {
  if (!valid_call(flags, src, src_len, dst, dst_units)) return 0;
  const Converter converter = open_converter(code_page);
  if (!converter) return 0;
  const std::size_t length = src_len == -1 ? std::strlen(src) + 1 : static_cast<std::size_t>(src_len);
  std::u16string converted;
  bool ok;
  if (is_gbk(code_page)) {
    const std::string clean = well_formed_gbk(src, length);
    ok = convert_all(converter.get(), ucnv_toUnicode, clean.data(), clean.size(), converted);
  } else {
    ok = convert_all(converter.get(), ucnv_toUnicode, src, length, converted);
  }
  return ok ? deliver(converted, dst, dst_units) : 0;
}

int wide_char_to_multi_byte(unsigned code_page, unsigned flags, const char16_t* src, int src_len, char* dst,
                            int dst_bytes) {
  if (!valid_call(flags, src, src_len, dst, dst_bytes)) return 0;
  const Converter converter = open_converter(code_page);
  if (!converter) return 0;
  const std::size_t length =
      src_len == -1 ? std::char_traits<char16_t>::length(src) + 1 : static_cast<std::size_t>(src_len);
  std::string converted;
  return convert_all(converter.get(), ucnv_fromUnicode, src, length, converted) ? deliver(converted, dst, dst_bytes) : 0;
}
