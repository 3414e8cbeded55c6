/*
 * Listening starts in the constructor before the serving thread does, so Url() can be used as soon
 * as the object exists. Serve accepts connections and hands each to a thread running Handle, which
 * reads one request, copies the current answer and stores the request under one lock, then waits
 * and sends. The test meets those threads through SetAnswer and Requests, under the same mutex.
 * The loops watch stop_, which lets the destructor join the threads quickly.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for the tests: each connection on a thread of its own, answered as
// the test says (status, body, a delay before the answer), every request kept for the test to read.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LocalHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        int delayMs = 0;  // before the answer is sent
    };
    struct Request {
        std::string head;  // request line and headers
        std::string body;
    };

    LocalHttpServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname below reads back which one, for
        // Url().
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 8);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        // The serving thread is joined first because it alone adds to connections_; after that the
        // list can be walked. The listening socket is closed last, since Serve polls it.
        stop_ = true;
        thread_.join();
        for (auto& t : connections_) t.join();
        ::close(fd_);
    }
    void SetAnswer(Answer a) {
        std::lock_guard<std::mutex> l(m_);
        answer_ = std::move(a);
    }
    std::vector<Request> Requests() {
        std::lock_guard<std::mutex> l(m_);
        return requests_;
    }
    std::string Url(const std::string& path = "/check") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // An address where nothing listens: a port that was bound once and let go.
    static std::string RefusingUrl() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(fd);
        return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/check";
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // The 20 ms timeout brings the loop back to stop_; a plain blocking accept would leave
            // the destructor waiting in join.
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            connections_.emplace_back([this, c] {
                Handle(c);
                ::close(c);
            });
        }
    }
    void Handle(int c) {
        std::string in;
        char buf[4096];
        size_t headEnd = std::string::npos, want = 0;
        // One limit for reading the whole request. When it passes, the answer is still sent, but a
        // request without a finished head is not recorded.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!stop_ && std::chrono::steady_clock::now() < until) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            in.append(buf, size_t(n));
            if (headEnd == std::string::npos && (headEnd = in.find("\r\n\r\n")) != std::string::npos) {
                size_t cl = in.find("Content-Length: ");
                // The name must match in this exact spelling and lie before the blank line, so the
                // same text in a body is ignored; 16 is the length of "Content-Length: ".
                want = cl != std::string::npos && cl < headEnd ? std::stoul(in.substr(cl + 16)) : 0;
            }
            // The 4 is the blank line's "\r\n\r\n": a 60-byte head with a body of 5 is complete at
            // 69 bytes.
            if (headEnd != std::string::npos && in.size() >= headEnd + 4 + want) break;
        }
        Answer a;
        {
            // Done before the delay, so a later SetAnswer does not change this reply, and a client
            // that has its answer finds its request in Requests().
            std::lock_guard<std::mutex> l(m_);
            a = answer_;
            if (headEnd != std::string::npos) requests_.push_back({in.substr(0, headEnd), in.substr(headEnd + 4, want)});
        }
        // Slept in 10 ms slices so that stop_ can cut a long delay short; 25 ms becomes three
        // slices.
        for (int waited = 0; waited < a.delayMs && !stop_; waited += 10) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (stop_) return;
        std::string out = "HTTP/1.1 " + std::to_string(a.status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
                          std::to_string(a.body.size()) + "\r\nConnection: close\r\n\r\n" + a.body;
        for (size_t sent = 0; sent < out.size() && !stop_;) {
            // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
            // that has gone into an error return instead of a SIGPIPE that would end the test
            // program.
            ssize_t n = ::send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += size_t(n);
        }
    }

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<std::thread> connections_;  // only the serving thread adds to it
    std::mutex m_;
    Answer answer_;
    std::vector<Request> requests_;
};

}  // namespace testsupport
