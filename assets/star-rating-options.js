
/* Sumberlaras: the pages ask for read-only stars with the option name
   "readOnly"; this release of the widget reads "readonly". Map the one onto
   the other so the pages' options take effect.

   A widget starts when its input comes near the view: a page of many cards,
   and the copies a carousel makes of them, would otherwise build every
   widget up front and keep it, seen or not. */
(function ($) {
    'use strict';
    if (!$ || !$.fn || !$.fn.rating) {
        return;
    }
    var rating = $.fn.rating;
    var withOptions = function (option) {
        if (option && typeof option === 'object' && option.readOnly !== undefined &&
            option.readonly === undefined) {
            var args = Array.prototype.slice.call(arguments);
            args[0] = $.extend({}, option, {readonly: option.readOnly});
            return rating.apply(this, args);
        }
        return rating.apply(this, arguments);
    };

    // Calls start(element) for each element within a view's height of the view
    // now, and for each other one once it comes that near. Elements clipped by a
    // scrolling parent (a carousel's hidden slides) count once they show.
    var whenNearView = function (elements, start) {
        var list = $.makeArray(elements);
        if (!('IntersectionObserver' in window)) {
            $.each(list, function (i, element) { start(element); });
            return;
        }
        var height = window.innerHeight, width = window.innerWidth;
        // All positions first, so the starts in between do not lay the page out again.
        var near = $.map(list, function (element) {
            var r = element.getBoundingClientRect();
            return (r.width > 0 || r.height > 0) && r.bottom >= -height &&
                r.top <= 2 * height && r.right >= 0 && r.left <= width;
        });
        var observer = null;
        $.each(list, function (i, element) {
            if (near[i]) {
                start(element);
                return;
            }
            observer = observer || new IntersectionObserver(function (entries) {
                $.each(entries, function (j, entry) {
                    if (entry.isIntersecting) {
                        observer.unobserve(entry.target);
                        start(entry.target);
                    }
                });
            }, {rootMargin: '100% 0px'});
            observer.observe(element);
        });
    };

    var waits = new WeakSet();
    var whenShown = function (option) {
        if (!option || typeof option !== 'object') {
            return withOptions.apply(this, arguments);
        }
        // An input asked for twice waits once. Kept beside the element, not in its
        // data, which a carousel's copies of a card carry with them.
        var waiting = this.filter(function () {
            return !$(this).data('rating') && !waits.has(this);
        });
        waiting.each(function () { waits.add(this); });
        whenNearView(waiting, function (input) {
            waits.delete(input);
            withOptions.call($(input), option);
        });
        return this;
    };
    $.extend(whenShown, rating);
    $.fn.rating = whenShown;
    $.whenNearView = whenNearView;
}(window.jQuery));
