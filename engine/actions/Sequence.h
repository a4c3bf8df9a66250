// Actions one after the other. A child starts when the sequence's time reaches
// it (the first with the sequence) and finishes on the step that time passes its
// end; what is left of that step goes on to the next child at once, so no frame
// is lost, and instants at the same moment all run in that step, in order.
#pragma once

#include <type_traits>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace pw {

class Sequence : public ActionInterval {
public:
    // Null entries are skipped with a warning; an empty sequence ends on its first step.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Actions>
        requires(sizeof...(Actions) > 0 && (std::is_convertible_v<Actions, FiniteTimeAction*> && ...))
    static Sequence* create(Actions... actions)
    {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }
    ~Sequence() override;

    Sequence* clone() const override;
    // Null unless every child has a reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void advance(double dt) override;
    // Used when an ease drives the sequence: seeks to progress × duration.
    void update(float progress) override;

    const std::vector<FiniteTimeAction*>& getActions() const { return _actions; }

protected:
    explicit Sequence(std::vector<FiniteTimeAction*> actions);

private:
    void seekTo(double time);

    std::vector<FiniteTimeAction*> _actions; // retained
    std::vector<double> _ends;               // end of each child in the sequence's time
    std::size_t _current = 0;
    bool _currentStarted = false;
    double _currentTime = 0.0;               // time already given to the current child
};

} // namespace pw
