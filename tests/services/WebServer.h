/*
 * Runs an httplib server on its own thread so that a test can fetch from real local URLs within
 * one process. The constructor installs one catch-all GET route, binds a port, starts the thread
 * and returns only once the server is running, so Url can be used at once. Tests set handlers and
 * read counts while requests look them up and count, so one mutex guards both maps.
 */
#pragma once
#include <httplib.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

// A web server on 127.0.0.1 (a free port) inside the test binary. Each path answers through the
// handler set for it (404 otherwise); every request is counted by path.
class WebServer {
  public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    WebServer() {
        server_.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            Handler handler;
            {
                // The handler is copied out under the lock and called after its release, so a
                // handler may itself call On or Hits without deadlock.
                std::lock_guard lock(mutex_);
                ++hits_[req.path];
                if (auto it = handlers_.find(req.path); it != handlers_.end()) handler = it->second;
            }
            if (handler) {
                handler(req, res);
            } else {
                res.status = 404;
                res.set_content("missing", "text/plain");
            }
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~WebServer() {
        // stop must come before join, since the thread ends only when listen_after_bind returns.
        server_.stop();
        thread_.join();
    }
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void On(const std::string& path, Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_[path] = std::move(handler);
    }
    void Serve(const std::string& path, std::string body, std::string type = "application/octet-stream") {
        On(path,
           [body = std::move(body), type = std::move(type)](const httplib::Request&, httplib::Response& res) {
               res.set_content(body, type.c_str());
           });
    }
    int Hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        // Indexing adds a zero entry for a path not requested yet.
        return hits_[path];
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::map<std::string, Handler> handlers_;
    std::map<std::string, int> hits_;
};

}  // namespace testing_support
