// Actions at the same time, all started with the spawn; it lasts as long as its
// longest child. Each step runs the children in the order given; a child that
// reaches its end gets progress 1 and is stopped while the others go on.
#pragma once

#include <type_traits>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace pw {

class Spawn : public ActionInterval {
public:
    // Null entries are skipped with a warning.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
        requires(sizeof...(Actions) > 0 && (std::is_convertible_v<Actions, FiniteTimeAction*> && ...))
    static Spawn* create(Actions... actions)
    {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    ~Spawn() override;

    Spawn* clone() const override;
    // Plays the reversed children so that they all end together; null unless every
    // child has a reverse.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void advance(double dt) override;
    void update(float progress) override;

    const std::vector<FiniteTimeAction*>& getActions() const { return _actions; }

protected:
    explicit Spawn(std::vector<FiniteTimeAction*> actions);

private:
    void seekTo(double time);

    std::vector<FiniteTimeAction*> _actions; // retained
    std::vector<double> _childTimes;         // time already given to each child
    std::vector<bool> _childRunning;
};

} // namespace pw
