// Run-time errors carry the run time's own texts and the program's source.
#include "platform/base/errors.h"

#include <gtest/gtest.h>

namespace {

// Each listed number has its own text and an unknown number gives an empty text. RaiseError throws
// a RuntimeError carrying the number, that text and the program's name as its source.
TEST(RuntimeErrors, StandardTextsAndSource) {
  struct Case {
    int32_t number;
    const char* text;
  } cases[] = {
      {5, "无效的过程调用或参数"}, {6, "溢出"}, {7, "内存不足"}, {9, "下标越界"},
      {11, "除数为零"}, {13, "类型不匹配"}, {53, "文件未找到"}, {326, "找不到资源"},
      {380, "无效的属性值"}, {381, "无效的属性数组索引"}, {438, "对象不支持该属性或方法"},
      {481, "无效图片"}, {521, "无法打开剪贴板"}, {12345, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::ErrorDescription(c.number), c.text) << c.number;
  try {
    plat::RaiseError(plat::err::OutOfMemory);
    FAIL();
  } catch (const plat::RuntimeError& e) {
    EXPECT_EQ(e.Number, 7);
    EXPECT_EQ(e.Description, "内存不足");
    EXPECT_EQ(e.Source, "lumora");  // App.EXEName
  }
}

}  // namespace
