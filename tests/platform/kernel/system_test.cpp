/*
 * Tests the fixed system version and the in-memory registry. The registry is empty by default and
 * filled only through test::SetRegistryString; lookups ignore case; values are read with the
 * two-call size query; and open keys are tracked handles that go stale on close. Each registry
 * test ends with test::ClearRegistry so later tests start empty.
 */
#include "platform/kernel/system.h"

#include <gtest/gtest.h>

#include "platform/base/handles.h"
#include "platform/base/trace.h"

using namespace plat;

// The reported version is constant: 5.1, build 2600, platform id 2.
TEST(System, VersionIsFixed) {
  OSVERSIONINFO v;
  ASSERT_TRUE(GetVersionEx(&v));
  EXPECT_EQ(v.dwMajorVersion, 5u);
  EXPECT_EQ(v.dwMinorVersion, 1u);
  EXPECT_EQ(v.dwBuildNumber, 2600u);
  EXPECT_EQ(v.dwPlatformId, 2u);
}

TEST(System, RegistryIsEmptyUnlessInjected) {
  HKEY k;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Control Panel\\Appearance", 0, KEY_QUERY_VALUE, &k),
            static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  // On failure the output key is left null.
  EXPECT_FALSE(k);

  test::SetRegistryString(HKEY_CURRENT_USER, "Control Panel\\Appearance", "Current", "高对比度 #1");
  size_t live = registry::LiveCount(ObjKind::Key);
  // The key path matches ignoring case, and so does the value name below.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "control panel\\APPEARANCE", 0, KEY_QUERY_VALUE, &k),
            static_cast<LONG>(ERROR_SUCCESS));
  DWORD type = 0, size = 0;
  // With no buffer, the call returns the type and the size needed: the UTF-8 byte count plus the
  // NUL.
  EXPECT_EQ(RegQueryValueEx(k, "current", nullptr, &type, nullptr, &size), static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(type, REG_SZ);
  std::string expected = "高对比度 #1";
  EXPECT_EQ(size, expected.size() + 1);
  BYTE small[4];
  DWORD cb = sizeof small;
  // A 4-byte buffer is too small, so the call returns ERROR_MORE_DATA and sets cb to the size
  // needed.
  EXPECT_EQ(RegQueryValueEx(k, "Current", nullptr, &type, small, &cb), ERROR_MORE_DATA);
  EXPECT_EQ(cb, expected.size() + 1);
  BYTE buf[64];
  cb = sizeof buf;
  EXPECT_EQ(RegQueryValueEx(k, "Current", nullptr, &type, buf, &cb), static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf)), expected);
  EXPECT_EQ(RegQueryValueEx(k, "Other", nullptr, &type, buf, &cb), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  // An open key counts as one live Key object until RegCloseKey.
  EXPECT_EQ(registry::LiveCount(ObjKind::Key), live + 1);
  EXPECT_EQ(RegCloseKey(k), static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(registry::LiveCount(ObjKind::Key), live);
  HKEY other;
  // Each root has its own tree, so the same path under HKEY_LOCAL_MACHINE is not found.
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Control Panel\\Appearance", 0, KEY_QUERY_VALUE, &other),
            static_cast<LONG>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(RegCloseKey(HKEY()), static_cast<LONG>(ERROR_INVALID_HANDLE));
  test::ClearRegistry();
}

TEST(System, OpenKeysAreCheckedHandles) {
  test::SetRegistryString(HKEY_CURRENT_USER, "A", "v", "1");
  HKEY k;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "a", 0, KEY_READ, &k), static_cast<LONG>(ERROR_SUCCESS));
  EXPECT_EQ(RegCloseKey(k), static_cast<LONG>(ERROR_SUCCESS));
  // A closed key is stale: closing or querying it again gives ERROR_INVALID_HANDLE, as does a
  // handle value that was never issued.
  EXPECT_EQ(RegCloseKey(k), static_cast<LONG>(ERROR_INVALID_HANDLE));
  DWORD cb = 0;
  EXPECT_EQ(RegQueryValueEx(k, "v", nullptr, nullptr, nullptr, &cb), static_cast<LONG>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(RegOpenKeyEx(HKEY(12345u), "a", 0, KEY_READ, &k), static_cast<LONG>(ERROR_INVALID_HANDLE));
  test::ClearRegistry();
}
