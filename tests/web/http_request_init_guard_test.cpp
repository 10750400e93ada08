// http_request undoes its per-thread initialisation on every way out, a failure thrown from inside included, and
// only after the request object is released.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <utility>

#include "platform/com_init.h"
#include "web/http_request.h"

// A request object whose body cannot be handed over; it notes the initialisation count at its release.
class ThrowingBodyObject final : public AbsentRequestObject {
 public:
  explicit ThrowingBodyObject(std::shared_ptr<int> count_at_release) : count_at_release_(std::move(count_at_release)) {}
  ~ThrowingBodyObject() override { *count_at_release_ = com_init_count(); }
  ByteSet ResponseBody() override { throw std::bad_alloc(); }

 private:
  std::shared_ptr<int> count_at_release_;
};

TEST(HttpRequestInitGuard, FailureThrownInsideReleasesTheObjectThenEndsTheInitialisation) {
  auto count_at_release = std::make_shared<int>(-1);
  EXPECT_THROW(http_request({.url = "http://www.site.example/"},
                            [&] { return std::make_shared<ThrowingBodyObject>(count_at_release); }),
               std::bad_alloc);
  EXPECT_EQ(*count_at_release, 1);
  EXPECT_EQ(com_init_count(), 0);
}

TEST(HttpRequestInitGuard, FactoryThatThrowsLeavesNoInitialisationRaised) {
  EXPECT_THROW(http_request({.url = "http://www.site.example/"},
                            []() -> RequestObjectRef { throw std::bad_alloc(); }),
               std::bad_alloc);
  EXPECT_EQ(com_init_count(), 0);
}
