#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

namespace tandemo {

// Lets pending window events run while a long job works on the user-interface
// thread. The real one skips a yield that comes less than about 15 ms after the
// previous one, so that hot loops stay fast; `Force` always yields.
class IYield {
public:
    virtual ~IYield() = default;
    virtual void Yield() = 0;
    virtual void Force() = 0;
};

class EventLoopYield final : public IYield {
public:
    EventLoopYield() { m_last.start(); }
    void Yield() override {
        if (m_last.elapsed() >= kMinIntervalMs) {
            Force();
        }
    }
    void Force() override {
        QCoreApplication::processEvents();
        m_last.restart();
    }

private:
    static constexpr qint64 kMinIntervalMs = 15;
    QElapsedTimer m_last;
};

}  // namespace tandemo
