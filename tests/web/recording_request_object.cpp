/*
 * Each member of the recording request object appends a readable call string to the shared
 * CallLog, together with the thread's initialisation count at that moment. The three reads return
 * the scripted response. The log is held through a shared pointer, so the destructor's "release"
 * entry stays readable after the object is gone.
 */
#include "tests/web/recording_request_object.h"

#include "platform/com_init.h"

// The two vectors grow together, so init_counts[i] belongs to calls[i].
void CallLog::add(std::string call) {
  calls.push_back(std::move(call));
  init_counts.push_back(com_init_count());
}

// Logged when the last reference drops, which lets tests see whether http_request released the
// object, and when.
RecordingRequestObject::~RecordingRequestObject() { log_->add("release"); }

void RecordingRequestObject::SetTimeouts(std::int32_t resolve_ms, std::int32_t connect_ms, std::int32_t send_ms,
                                         std::int32_t receive_ms) {
  log_->add("SetTimeouts(" + std::to_string(resolve_ms) + "," + std::to_string(connect_ms) + "," +
            std::to_string(send_ms) + "," + std::to_string(receive_ms) + ")");
}

void RecordingRequestObject::SetProxy(std::int32_t setting, const Text& proxy) {
  log_->add("SetProxy(" + std::to_string(setting) + "," + proxy + ")");
}

void RecordingRequestObject::Open(const Text& verb, const Text& url, bool async) {
  log_->add("Open(" + verb + "," + url + "," + (async ? "true" : "false") + ")");
}

void RecordingRequestObject::SetCredentials(const Text& user, const Text& password, std::int32_t flags) {
  log_->add("SetCredentials(" + user + "," + password + "," + std::to_string(flags) + ")");
}

void RecordingRequestObject::Option(std::int32_t index, std::int32_t value) {
  log_->add("Option(" + std::to_string(index) + "," + std::to_string(value) + ")");
}

void RecordingRequestObject::SetRequestHeader(const Text& name, const Text& value) {
  log_->add("SetRequestHeader(" + name + "|" + value + ")");
}

void RecordingRequestObject::Send(const Text& body) { log_->add("Send(text:" + body + ")"); }

// Builds the text from the byte range, so zero bytes stay in the logged call.
void RecordingRequestObject::Send(const ByteSet& body) {
  log_->add("Send(bytes:" + std::string(body.begin(), body.end()) + ")");
}

ByteSet RecordingRequestObject::ResponseBody() {
  log_->add("ResponseBody");
  return response_.body;
}

Text RecordingRequestObject::GetallResponseHeaders() {
  log_->add("GetallResponseHeaders");
  return response_.header_text;
}

double RecordingRequestObject::Status() {
  log_->add("Status");
  return response_.status;
}
