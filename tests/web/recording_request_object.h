// A request object that records every call made on it, with the thread's initialisation count at that moment,
// and answers the reads with scripted results. The log outlives the object, so its release shows too.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/http_request_object.h"

struct ScriptedResponse {
  ByteSet body;
  Text header_text;
  double status = 0;
};

struct CallLog {
  std::vector<std::string> calls;
  std::vector<int> init_counts;  // com_init_count() at each call, the release included
  void add(std::string call);
};

class RecordingRequestObject final : public HttpRequestObject {
 public:
  RecordingRequestObject(std::shared_ptr<CallLog> log, ScriptedResponse response)
      : log_(std::move(log)), response_(std::move(response)) {}
  ~RecordingRequestObject() override;

  void SetTimeouts(std::int32_t resolve_ms, std::int32_t connect_ms, std::int32_t send_ms,
                   std::int32_t receive_ms) override;
  void SetProxy(std::int32_t setting, const Text& proxy) override;
  void Open(const Text& verb, const Text& url, bool async) override;
  void SetCredentials(const Text& user, const Text& password, std::int32_t flags) override;
  void Option(std::int32_t index, std::int32_t value) override;
  void SetRequestHeader(const Text& name, const Text& value) override;
  void Send(const Text& body) override;
  void Send(const ByteSet& body) override;
  ByteSet ResponseBody() override;
  Text GetallResponseHeaders() override;
  double Status() override;

 private:
  std::shared_ptr<CallLog> log_;
  ScriptedResponse response_;
};

// A factory for http_request that makes one recording object per call.
struct RecordingFactory {
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  ScriptedResponse response;
  RequestObjectRef operator()() const { return std::make_shared<RecordingRequestObject>(log, response); }
};
