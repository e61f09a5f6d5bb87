// Run-time errors of the form and control run time: a number, a source and a
// description, thrown as an exception. Helpers in platform/base and above raise
// these where the run time the program was written against raised its errors
// (overflow 6, division by zero 11, bad argument 5, missing resource 326 ...).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace plat {

struct RuntimeError : std::runtime_error {
  int32_t Number;
  std::string Source;
  std::string Description;

  RuntimeError(int32_t number, std::string source, std::string description)
      : std::runtime_error(std::to_string(number) + ": " + description),
        Number(number), Source(std::move(source)), Description(std::move(description)) {}
};

// The source every error raised by the program itself carries: the run
// time's default, the executable's name (App.EXEName).
inline constexpr const char* kErrSource = "lumora";

namespace err {
inline constexpr int32_t InvalidCall = 5;       // "无效的过程调用或参数"
inline constexpr int32_t Overflow = 6;          // "溢出"
inline constexpr int32_t OutOfMemory = 7;       // "内存不足"
inline constexpr int32_t SubscriptRange = 9;    // "下标越界"
inline constexpr int32_t DivisionByZero = 11;   // "除数为零"
inline constexpr int32_t TypeMismatch = 13;     // "类型不匹配"
inline constexpr int32_t ResourceNotFound = 326;
}  // namespace err

// Throws RuntimeError{number, kErrSource, the standard description}.
[[noreturn]] void RaiseError(int32_t number);
[[noreturn]] void RaiseError(int32_t number, const std::string& description);
// The standard description of a run-time error number, the run time's own
// texts ("" for a number it does not describe).
std::string ErrorDescription(int32_t number);

}  // namespace plat
