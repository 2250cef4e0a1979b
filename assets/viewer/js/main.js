// Behaviour shared by the generated catalogue pages, run once the document is ready.
$(document).ready(function () {
    // Scope menu of the search field: the chosen entry names the scope.
    $('.search-panel .dropdown-menu').find('a').click(function (e) {
        e.preventDefault();
        var param = $(this).attr('href').replace('#', '');
        var concept = $(this).text();
        $('.search-panel span#search_concept').text(concept);
        $('.input-group #search_param').val(param);
    });
    // Account menu: opens while the pointer is over it, with the page dimmed.
    $('.dropdown').hover(
        function () {
            $(this).find('.login-inner').stop(true, true).fadeIn('fast');
            $(this).addClass('open');
            $('#overlay').show();
        },
        function () {
            $(this).find('.login-inner').stop(true, true).fadeOut('fast');
            $(this).toggleClass('open');
            $('#overlay').hide();
        }
    );

    // Lazy images: covers and banners get their address when they come into view.
    var lazy = new LazyLoad();

    var stars = {
        glyphicon: false,
        ratingClass: 'rating-fa',
        size: 'xs',
        step: 1,
        showClear: false,
        showCaption: false,
        readOnly: true
    };
    // Ratings are shown, never edited.
    var showStars = function (where) {
        if ($.fn.rating) {
            $(where).find('.rating-detail').addBack('.rating-detail').rating(stars);
        }
    };

    // Book rows scroll six at a time. A row becomes a carousel when it comes near
    // the view: rows far down a long page cost their slides' copies only once the
    // member scrolls toward them.
    var nearView = $.whenNearView || function (elements, start) {
        $(elements).each(function () { start(this); });
    };
    if ($.fn.slick) {
        // Banners play by themselves, with dots and without arrows.
        $('.banner').slick({
            lazyLoad: 'ondemand',
            infinite: true,
            dots: true,
            arrows: false,
            autoplay: true,
            autoplaySpeed: 2000,
            // Moved by its position, not a transform: see the style sheet.
            useTransform: false
        });
        nearView($('.multiple-items'), function (row) {
            $(row).slick({
                lazyLoad: 'ondemand',
                infinite: true,
                slidesToShow: 6,
                slidesToScroll: 6,
                useTransform: false
            });
            // The carousel copies slides at its ends; let the copies load too.
            lazy.update();
            showStars(row);
        });
    }
    showStars(document);
});
