/*
 * Maps run-time error numbers to fixed descriptions and throws them as RuntimeError carrying
 * kErrSource.
 */
#include "platform/base/errors.h"

namespace plat {

std::string ErrorDescription(int32_t number) {
  // Unlisted numbers give "", so RaiseError with one of them throws a RuntimeError whose what() is
  // just the number followed by ": ".
  switch (number) {
    case 5: return "无效的过程调用或参数";
    case 6: return "溢出";
    case 7: return "内存不足";
    case 9: return "下标越界";
    case 11: return "除数为零";
    case 13: return "类型不匹配";
    case 53: return "文件未找到";
    case 94: return "无效使用 Null";
    case 326: return "找不到资源";
    case 340: return "控件数组元素不存在";
    case 343: return "对象不是数组";
    case 360: return "对象已经加载";
    case 362: return "不能卸载设计时创建的控件";
    case 380: return "无效的属性值";
    case 381: return "无效的属性数组索引";
    case 383: return "属性为只读";
    case 398: return "客户站点不可用";
    case 400: return "窗体已经显示，不能显示为模式窗体";
    case 401: return "有模式窗体显示时不能显示非模式窗体";
    case 438: return "对象不支持该属性或方法";
    case 457: return "此关键字已经与集合中的元素关联";
    case 481: return "无效图片";
    case 521: return "无法打开剪贴板";
    default: return "";
  }
}

// Same number and source as the overload below; only the description differs, taken here from
// ErrorDescription.
void RaiseError(int32_t number) { throw RuntimeError(number, kErrSource, ErrorDescription(number)); }

void RaiseError(int32_t number, const std::string& description) {
  throw RuntimeError(number, kErrSource, description);
}

}  // namespace plat
