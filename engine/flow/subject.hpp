#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A subscription that can be ended once; ending it twice is harmless.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

// Publishes values to its subscribers in subscription order. Like Event, a publish runs
// over a snapshot, so subscribers may dispose themselves while being called.
template <class T>
class Subject {
    struct Observer {
        std::function<void(const T&)> onNext;
        bool disposed = false;
    };
    struct State {
        std::vector<std::shared_ptr<Observer>> observers;
        bool completed = false;
    };

public:
    class Subscription : public IDisposable {
    public:
        Subscription(std::weak_ptr<State> state, std::weak_ptr<Observer> observer)
            : _state(std::move(state)), _observer(std::move(observer)) {}
        void Dispose() override {
            auto observer = _observer.lock();
            if (!observer || observer->disposed) return;
            observer->disposed = true;
            if (auto state = _state.lock()) std::erase(state->observers, observer);
        }

    private:
        std::weak_ptr<State> _state;
        std::weak_ptr<Observer> _observer;
    };

    std::shared_ptr<IDisposable> Subscribe(std::function<void(const T&)> onNext) {
        auto observer = std::make_shared<Observer>();
        observer->onNext = std::move(onNext);
        _state->observers.push_back(observer);
        return std::make_shared<Subscription>(_state, observer);
    }

    void OnNext(const T& value) {
        if (_state->completed) return;
        const auto snapshot = _state->observers;
        for (const auto& o : snapshot)
            if (!o->disposed) o->onNext(value);
    }

    // Ends the stream: later values are dropped and every subscription is released.
    void OnCompleted() {
        _state->completed = true;
        for (auto& o : _state->observers) o->disposed = true;
        _state->observers.clear();
    }

    bool HasObservers() const { return !_state->observers.empty(); }
    int observerCount() const { return static_cast<int>(_state->observers.size()); }

private:
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace engine
