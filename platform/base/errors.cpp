#include "platform/base/errors.h"

namespace plat {

std::string ErrorDescription(int32_t number) {
  switch (number) {
    case 5: return "无效的过程调用或参数";
    case 6: return "溢出";
    case 7: return "内存溢出";
    case 9: return "下标越界";
    case 11: return "除数为零";
    case 13: return "类型不匹配";
    case 326: return "找不到带有标识符的资源";
    case 380: return "无效属性值";
    case 381: return "无效属性数组索引";
    default: return "";
  }
}

void RaiseError(int32_t number) { throw RuntimeError(number, kErrSource, ErrorDescription(number)); }

void RaiseError(int32_t number, const std::string& description) {
  throw RuntimeError(number, kErrSource, description);
}

}  // namespace plat
